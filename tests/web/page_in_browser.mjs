// The page in headless Chromium, loaded from file:// and used as a person uses it: typed into,
// opened from links, copied and downloaded from, at a phone's width and a desktop's, light and
// dark; every text it shows held to the native command line. Nothing may reach the network
// and the console must stay free of errors. Prints the page's budgets (size, ready time, the
// slowest generate) without judging them: timings are measured here, not asserted.
//
//   node tests/web/page_in_browser.mjs PAGE.html NATIVE-CLI LOG-FOLDER
import { mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { Browser } from './devtools_pipe.mjs';
import { RunNative } from './native_cli.mjs';

const [htmlArg, cliPath, logArg] = process.argv.slice(2);
if (!htmlArg || !cliPath || !logArg) {
    console.error('usage: node page_in_browser.mjs PAGE.html NATIVE-CLI LOG-FOLDER');
    process.exit(2);
}
const htmlPath = resolve(htmlArg);
const logs = resolve(logArg);
const downloads = join(logs, 'downloads');
rmSync(downloads, { recursive: true, force: true });
mkdirSync(downloads, { recursive: true });
const pageUrl = pathToFileURL(htmlPath).href;

let failures = 0;
function Check(what, ok, detail = '') {
    if (!ok) {
        ++failures;
        console.error(`FAIL ${what}${detail ? `\n  ${detail}` : ''}`);
    }
}
const Shown = (text) => JSON.stringify(String(text).slice(0, 400));
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The command line a page URL stands for: its query, option by option, in order.
function ArgsOfQuery(search) {
    const args = [];
    for (const [name, value] of new URLSearchParams(search)) {
        if (name !== 'epoch') {
            args.push(value === '' ? `--${name}` : `--${name}=${value}`);
        }
    }
    return args;
}

const browser = new Browser();
// However the browser hangs, the test ends.
const watchdog = setTimeout(() => {
    console.error('FAIL the browser test took more than 3 minutes');
    browser.process.kill('SIGKILL');
    process.exit(1);
}, 180000);
const requests = [];
const consoleFaults = [];
browser.onEvent(({ method, params }) => {
    if (method === 'Network.requestWillBeSent') {
        requests.push(params.request.url);
    } else if (method === 'Runtime.exceptionThrown') {
        consoleFaults.push(params.exceptionDetails.exception?.description ??
                           params.exceptionDetails.text);
    } else if (method === 'Runtime.consoleAPICalled' &&
               ['error', 'warning', 'assert'].includes(params.type)) {
        consoleFaults.push(`console.${params.type}: ${params.args.map((a) => a.value).join(' ')}`);
    } else if (method === 'Log.entryAdded' && ['error', 'warning'].includes(params.entry.level)) {
        consoleFaults.push(`${params.entry.source} ${params.entry.level}: ${params.entry.text}`);
    }
});

let session;
const send = (method, params = {}) => browser.send(method, params, session);
async function Evaluate(expression) {
    const answer = await send('Runtime.evaluate',
                              { expression, returnByValue: true, awaitPromise: true,
                                userGesture: true });
    if (answer.exceptionDetails) {
        throw new Error(`${expression}: ${answer.exceptionDetails.exception?.description}`);
    }
    return answer.result.value;
}

async function Viewport(width, height, scheme) {
    await send('Emulation.setDeviceMetricsOverride',
               { width, height, deviceScaleFactor: 1, mobile: false });
    await send('Emulation.setEmulatedMedia',
               { features: [{ name: 'prefers-color-scheme', value: scheme }] });
}

async function Open(search = '') {
    const loaded = browser.waitFor('Page.loadEventFired');
    await send('Page.navigate', { url: pageUrl + search });
    await loaded;
    for (const start = Date.now(); Date.now() - start < 10000; await sleep(10)) {
        if (await Evaluate('document.body.dataset.ready') === '1') {
            return;
        }
    }
    throw new Error(`the page at ${search} never became ready`);
}

// Until the page has put its state in the URL: it does once typing pauses.
async function Settled() {
    for (const start = Date.now(); Date.now() - start < 3000; await sleep(20)) {
        if (await Evaluate('document.body.dataset.pending') === undefined) {
            return;
        }
    }
    throw new Error('the page never put its state in the URL');
}

// What the page shows once it has settled: the test hooks and the query it holds.
async function State() {
    await Settled();
    return Evaluate(`({
        output: document.getElementById('listing').textContent,
        status: document.getElementById('listing').dataset.status,
        error: document.getElementById('message').textContent,
        search: location.search,
        history: history.length })`);
}

// The page's text held to the native command line its URL stands for.
async function CheckAgainstCli(what) {
    const shown = await State();
    const query = new URLSearchParams(shown.search);
    const args = ArgsOfQuery(shown.search);
    const native = RunNative(cliPath, args, query.get('epoch') ?? '0');
    Check(`${what}: #listing is the CLI's output with LF line ends`,
          shown.output === native.output.toString('utf8').replace(/\r\n/g, '\n'),
          `page ${Shown(shown.output)}\n  CLI  ${Shown(native.output)}\n  args ${JSON.stringify(args)}`);
    Check(`${what}: data-status is the CLI's exit status`, shown.status === String(native.status),
          `page ${shown.status}, CLI ${native.status}`);
    Check(`${what}: #message is the CLI's standard error`,
          shown.error === native.error.toString('utf8'),
          `page ${Shown(shown.error)}\n  CLI  ${Shown(native.error)}`);
    return { shown, native };
}

// Whether #message stands beside the control: in its field, or in its delay's row.
const MessageBeside = (selector) => Evaluate(`document.getElementById('message')
    .closest('.delay, .field, fieldset')?.contains(document.querySelector(${JSON.stringify(selector)})) === true`);

// --- Keys and clicks, as the browser's input sees them --------------------------------------

const kKeys = {
    Tab: 9, Backspace: 8, Enter: 13, ArrowRight: 39, ArrowDown: 40, ' ': 32,
};
async function Press(key, modifiers = 0) {
    const code = kKeys[key];
    const base = { key, code: key === ' ' ? 'Space' : key, windowsVirtualKeyCode: code, modifiers };
    await send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...base });
    if (key === ' ' || key === 'Enter') {
        await send('Input.dispatchKeyEvent', { type: 'char', ...base, text: key === ' ' ? ' ' : '\r' });
    }
    await send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
}

// Focuses a control, selects what it holds and types `text` over it one key at a time
// (an empty text just deletes).
async function Type(selector, text) {
    await Evaluate(`(() => { const e = document.querySelector(${JSON.stringify(selector)});
                             e.scrollIntoView({ block: 'center' }); e.focus(); e.select(); })()`);
    if (text === '') {
        await Press('Backspace');
    }
    for (const character of text) {
        await send('Input.dispatchKeyEvent', { type: 'keyDown', key: character, text: character });
        await send('Input.dispatchKeyEvent', { type: 'keyUp', key: character });
    }
}

async function Click(selector) {
    const box = await Evaluate(`(() => { const e = document.querySelector(${JSON.stringify(selector)});
        e.scrollIntoView({ block: 'center' }); const r = e.getBoundingClientRect();
        return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()`);
    for (const type of ['mousePressed', 'mouseReleased']) {
        await send('Input.dispatchMouseEvent', { type, ...box, button: 'left', clickCount: 1 });
    }
}

async function Screenshot(name) {
    const shot = await send('Page.captureScreenshot', { format: 'png', captureBeyondViewport: true });
    writeFileSync(join(logs, name), Buffer.from(shot.data, 'base64'));
}

// Clicks the download button; the file the browser saved, and the name it was offered under.
// Both events are awaited from before the click: a small file may complete in the same read
// of the pipe that brings its start, before a waiter set up after the start would listen.
async function Download() {
    const begun = browser.waitFor('Browser.downloadWillBegin');
    const completed = browser.waitFor('Browser.downloadProgress', (p) => p.state === 'completed');
    await Click('#download');
    const { guid, suggestedFilename } = await begun;
    const done = await completed;
    if (done.guid !== guid) {
        throw new Error(`download ${done.guid} completed in place of ${guid}`);
    }
    return { name: suggestedFilename, bytes: readFileSync(join(downloads, guid)) };
}

// --- The run --------------------------------------------------------------------------------

try {
    const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
    ({ sessionId: session } = await browser.send('Target.attachToTarget',
                                                 { targetId, flatten: true }));
    for (const domain of ['Network', 'Runtime', 'Log', 'Page']) {
        await send(`${domain}.enable`);
    }
    await browser.send('Browser.setDownloadBehavior',
                       { behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true });
    await browser.send('Browser.grantPermissions',
                       { permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] });
    await Viewport(1400, 1000, 'light');
    // The clipboard answers only a focused page.
    await send('Emulation.setFocusEmulationEnabled', { enabled: true });

    // A fresh page shows a listing made at the page's clock, in UTC.
    await Open();
    {
        const shown = await State();
        const now = Math.floor(await Evaluate('Date.now()') / 1000);
        const matches = [0, 1, 2, 3].some((back) => {
            const native = RunNative(cliPath, ArgsOfQuery(shown.search), String(now - back));
            return native.output.toString('utf8').replace(/\r\n/g, '\n') === shown.output;
        });
        Check('a fresh page: the CLI\'s listing at the page\'s clock in UTC', matches,
              `page ${Shown(shown.output)}`);
        Check('a fresh page: its state is in the URL', shown.search === '?cycles=2000',
              shown.search);
    }

    // Every option of --help has a control labelled with it, but the native program's own:
    // its help and version, and the files and processes it works with.
    {
        const kNativeOnly = ['--help', '--version', '--output', '--verify', '--check-program',
                             '--verify-file', '--expect'];
        const usage = await Evaluate(`document.getElementById('usage').textContent`);
        const options = [...usage.matchAll(/^  (--[a-z-]+)/gm)].map((m) => m[1]);
        const labelled = await Evaluate(`[...document.querySelectorAll('label code, legend code')]
                                             .map((e) => e.textContent)`);
        const missing = options.filter((o) => !kNativeOnly.includes(o) && !labelled.includes(o));
        Check('every option of the command line has a control', options.length >= 13 &&
              missing.length === 0, `no control for ${missing.join(' ')}`);
    }

    // Typing: every key updates the text and the URL, replacing the history entry.
    {
        const before = (await State()).history;
        await Type('#epoch', '4294967296');
        await Type('#cycles', '60937860');
        const { shown } = await CheckAgainstCli('typed a refused count');
        Check('typed: the URL holds the state', shown.search === '?cycles=60937860&epoch=4294967296',
              shown.search);
        Check('typed: the history entry is replaced, not added', shown.history === before,
              `${before} before, ${shown.history} after`);
        await Click('#any-count');
        await CheckAgainstCli('the same count with --any-count');
        await Type('#cycles', '12x');
        const bad = await CheckAgainstCli('typed a bad count');
        Check('a bad count: the message stands beside the cycles field',
              await MessageBeside('#cycles'));
        Check('a bad count: the field is marked invalid',
              await Evaluate(`document.getElementById('cycles').getAttribute('aria-invalid')`) === 'true');
        Check('a bad count: no earlier listing is left showing', bad.shown.output === '');
        Check('a bad count: copy and download are off',
              await Evaluate(`document.getElementById('copy').disabled &&
                              document.getElementById('download').disabled`) === true);
        await Type('#epoch', '1e9');
        await Type('#cycles', '2000');
        await CheckAgainstCli('a bad header instant');
        Check('a bad header instant: the message stands beside its field',
              await MessageBeside('#epoch'));
        await Type('#epoch', '0');
    }

    // The keyboard alone: Tab reaches every control in order with its focus visible, the
    // arrow keys choose the road and a delay is added and filled in from the keys.
    {
        await Evaluate(`document.activeElement.blur(); window.scrollTo(0, 0)`);
        const reached = [];
        const unfocused = [];
        for (let i = 0; i < 40; ++i) {
            await Press('Tab');
            const focus = await Evaluate(`(() => { const e = document.activeElement;
                const style = getComputedStyle(e);
                return { id: e.id || e.name || e.className || e.tagName,
                         outline: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2 };
                })()`);
            reached.push(focus.id);
            // Past the last control the focus leaves the page for a moment.
            if (!focus.outline && focus.id !== 'BODY') {
                unfocused.push(focus.id);
            }
        }
        for (const id of ['road', 'cycles', 'form', 'name', 'registers', 'family', 'part',
                          'declare', 'any-count', 'no-clrwdt', 'print', 'epoch', 'epoch-now',
                          'copy', 'download', 'listing']) {
            Check(`Tab reaches ${id}`, reached.includes(id), reached.join(' '));
        }
        Check('every control reached by Tab shows its focus', unfocused.length === 0,
              [...new Set(unfocused)].join(' '));
        await Evaluate(`document.querySelector('input[name=road]:checked').focus()`);
        await Press('ArrowRight');
        Check('the arrow key chooses the next road',
              await Evaluate(`document.querySelector('input[name=road]:checked').value`) === 'exact');
        await Type('#clock', '3.579545MHz');
        await Type('#delays .delay-time', '1s');
        await Evaluate(`document.getElementById('add-delay').focus()`);
        await Press('Enter');
        await Type('#delays li:nth-child(2) .delay-name', 'Short');
        await Type('#delays li:nth-child(2) .delay-time', '7cycles');
        await Evaluate(`document.querySelector('input[name=form][value=include]').focus()`);
        await Press(' ');
        const { shown } = await CheckAgainstCli('two delays typed at a clock, an include file');
        Check('the delays typed are in the URL',
              shown.search === '?clock=3.579545MHz&delay=1s&delay=Short%3D7cycles&include&any-count&epoch=0',
              shown.search);
        Check('the listing shows the achieved time and the error',
              /Tiempo logrado: .*\n; Error: /.test(shown.output), Shown(shown.output));
        const file = await Download();
        Check('an include file downloads as delay.inc', file.name === 'delay.inc', file.name);
        const native = RunNative(cliPath, ArgsOfQuery(shown.search), '0');
        Check('the download is the CLI\'s output, CR LF line ends', file.bytes.equals(native.output),
              Shown(file.bytes));
        await Click('#copy');
        const copied = await Evaluate(`(async () => {
            for (let i = 0; i < 100 && !document.getElementById('copied').textContent; ++i) {
                await new Promise((done) => setTimeout(done, 10));
            }
            return navigator.clipboard.readText(); })()`);
        Check('the copy is the CLI\'s output, CR LF line ends',
              copied === native.output.toString('utf8'), Shown(copied));

        // A delay the clock cannot take shows its message beside that delay.
        await Type('#clock', '');
        await CheckAgainstCli('a delay in seconds without a clock');
        Check('without a clock: the message stands beside the clock field',
              await MessageBeside('#clock'));
        await Type('#clock', '4MHz');
        await Type('#delays li:nth-child(2) .delay-time', '7parsecs');
        await CheckAgainstCli('a delay of an unknown unit');
        Check('an unknown unit: the message stands beside that delay',
              await MessageBeside('#delays li:nth-child(2) .delay-time'));
        await Click('#delays li:nth-child(2) .remove-delay');
        const removed = await CheckAgainstCli('a delay removed');
        Check('a removed delay leaves the URL', !removed.shown.search.includes('parsecs') &&
              removed.shown.search.includes('delay=1s'), removed.shown.search);
        await Click('#epoch-now');
        const now = await CheckAgainstCli('the header time set to now');
        Check('"Now" puts the instant in the URL', /epoch=\d{10}/.test(now.shown.search),
              now.shown.search);
        await Type('#epoch', '0');
    }

    // Links: the query sets every control and the page writes what the CLI writes for it.
    const kLinks = [
        '?cycles=2000&epoch=2147483648',
        '?cycles=60937860&name=Pause&registers=a%2Cb%2Cc%2Cd&family=pic18&any-count&epoch=253402300799',
        '?cycles=2000&include&declare=cblock%3D0x40&family=baseline&epoch=1',
        '?mhz=3.58&ms=1000&epoch=0',
        '?mhz=3.58&print=period&epoch=0',
        '?mhz=0&ms=1&epoch=0',
        '?clock=4MHz&delay=Wait1ms%3D1ms&delay=Wait1s%3D1s&round=down&include&epoch=4102444800',
        '?clock=6MHz&delay=100s&print=cycles&epoch=0',
        '?cycles=2000&include&part=16f877a&epoch=0',
        '?cycles=2000&module&part=16f877a&epoch=0',
        '?cycles=2000&include&no-clrwdt&epoch=0',
        '?clock=4MHz&delay=Wait%3D1ms&module&part=16f877a&lang=en&epoch=0',
        '?cycles=2000&family=avr&epoch=0',
        '?cycles=2000&round=up&epoch=0',
        '?cycles=5&name=-a&epoch=0',
        '?cycles=2000&epoch=253402300800',
        `?cycles=2000&name=${'n'.repeat(3000)}&epoch=0`,
    ];
    for (const link of kLinks) {
        await Open(link);
        const { shown } = await CheckAgainstCli(`the link ${link.slice(0, 80)}`);
        // Options of another road than the link's are not the page's state.
        const expected = link.replace('&round=up', '');
        Check(`the link ${link.slice(0, 80)} stays as it was`,
              shown.search === expected, `${shown.search.slice(0, 120)}`);
    }
    // Changing a control of an opened link replaces it with the new state.
    await Open('?cycles=2000&family=pic18&epoch=0');
    await Type('#name', 'Wait');
    Check('a control changed after a link updates the URL',
          (await State()).search === '?cycles=2000&name=Wait&family=pic18&epoch=0',
          (await State()).search);
    await CheckAgainstCli('a link changed by typing');
    for (const [form, name] of [['listing', 'delay.txt'], ['module', 'delay.asm']]) {
        await Click(`input[name=form][value=${form}]`);
        Check(`the ${form} downloads as ${name}`,
              await Evaluate(`document.getElementById('download').textContent`) === `Download ${name}`);
        const { native } = await CheckAgainstCli(`the ${form} form`);
        if (native.status === 0) {
            const file = await Download();
            Check(`the ${form}'s download`, file.name === name && file.bytes.equals(native.output),
                  `${file.name} ${Shown(file.bytes)}`);
        }
    }

    // Every kind of message the request library gives for what the page can ask stands beside
    // the control of the word it concerns, which alone is marked invalid; a message about the
    // command line as a whole stands above the result, and nothing is marked.
    {
        const row = (n, part) => `#delays li:nth-child(${n}) .delay-${part}`;
        const kMessageControls = [
            ['?cycles=12x', '#cycles'],
            ['?cycles=1.5', '#cycles'],
            ['?cycles=0', '#cycles'],
            ['?cycles=2147483648', '#cycles'],
            ['?cycles=2000&epoch=1e9', '#epoch'],
            ['?cycles=2000&epoch=253402300800', '#epoch'],
            ['?clock=4mhz&delay=1ms', '#clock'],
            ['?clock=4MHz', '#clock'],
            ['?delay=7cycles&delay=1ms', '#clock'],
            // A name before '=' typed in the time field is that field's.
            ['?clock=4MHz&delay=1ms&delay=2ms', row(2, 'time'), [row(2, 'time'), '=2ms']],
            ['?clock=4MHz&delay=1ms&delay=2ms', '#name'],
            ['?clock=4MHz&delay=1ms&delay=x%3D2parsecs', row(2, 'time')],
            ['?clock=4MHz&delay=1ms&delay=100000s', row(2, 'time')],
            ['?clock=4MHz&delay=1ms&round=sideways', '#round'],
            ['?cycles=5&print=all', '#print'],
            ['?cycles=5&print=period', '#print'],
            ['?cycles=5&print=cycles', '#print'],
            ['?cycles=5&declare=none', '#declare'],
            ['?cycles=5&include&declare=heap', '#declare'],
            ['?cycles=5&module&declare=cblock', '#declare'],
            ['?cycles=2000&include&part=16f877a&declare=cblock%3D0x20', '#declare'],
            ['?cycles=2000&include&family=pic18&declare=cblock%3D0x100', '#declare'],
            ['?cycles=5&family=avr', '#family'],
            ['?cycles=5&lang=fr', '#lang'],
            ['?cycles=5&part=nosuch', '#part'],
            ['?cycles=5&family=pic18&part=16f877a', '#part'],
            ['?cycles=2000&module&part=16f1459', '#part'],
            ['?cycles=2000&module&family=baseline', '#form-choice'],
            ['?mhz=4', '#ms'],
            ['?ms=1', '#mhz'],
            ['?mhz=4&ms=0', '#ms'],
            ['?mhz=abc&ms=1', '#mhz'],
            ['?mhz=0&ms=0', '#mhz'],
            ['?mhz=1e400&print=period', '#mhz'],
            ['?mhz=4&ms=1e400', '#ms'],
            ['?mhz=4&ms=99999999999', '#ms'],
            ['?cycles=60937860&include', '#cycles'],
            ['?mhz=4&ms=60937.86&include', '#ms'],
            ['?clock=4MHz&delay=W1%3D1ms&delay=W2%3D2ms&delay=W3%3D60937860cycles', row(3, 'time')],
            ['?cycles=7&name=movlw&include', '#name'],
            ['?cycles=5&name=9a', '#name'],
            [`?cycles=60937860&any-count&name=${'a'.repeat(29)}`, '#name'],
            ['?cycles=2000&registers=DEMORA', '#name'],
            ['?clock=4MHz&delay=Wait%3D1ms&delay=9a%3D2ms', row(2, 'name')],
            ['?clock=4MHz&delay=a%3D1ms&delay=a%3D2ms', row(2, 'name')],
            ['?clock=4MHz&delay=1ms&delay=2ms&name=9a', '#name'],
            ['?cycles=5&registers=9r', '#registers'],
            ['?cycles=5&registers=a%2Ca', '#registers'],
            ['?cycles=5&registers=STATUS', '#registers'],
            ['?cycles=2000000&registers=a', '#registers'],
            ['?cycles=3&include', '#cycles'],
            ['?mhz=4&ms=0.001&module', '#ms'],
            ['?delay=7cycles&delay=3cycles&include', row(2, 'time')],
            ['?cycles=', null],
        ];
        for (const [link, selector, typed] of kMessageControls) {
            await Open(link.includes('epoch=') ? link : `${link}&epoch=0`);
            if (typed) {
                await Type(...typed);
            }
            const shown = await Evaluate(`(() => {
                const message = document.getElementById('message');
                return { error: message.textContent,
                         invalid: [...document.querySelectorAll('[aria-invalid]')].map((e) =>
                             e.id || e.className),
                         pointed: document.querySelector('[aria-errormessage]')
                             ?.getAttribute('aria-errormessage') ?? null,
                         home: message.parentElement.classList.contains('result') }; })()`);
            const expected = selector === null ? [] : [await Evaluate(`(() => {
                const e = document.querySelector(${JSON.stringify(selector)});
                return e.id || e.className; })()`)];
            Check(`${link.slice(0, 60)}: a message`, shown.error !== '', Shown(shown.error));
            Check(`${link.slice(0, 60)}: ${selector ?? 'nothing'} alone is marked invalid`,
                  JSON.stringify(shown.invalid) === JSON.stringify(expected),
                  `${shown.invalid.join(' ')} for ${Shown(shown.error)}`);
            if (selector !== null) {
                Check(`${link.slice(0, 60)}: the message stands beside ${selector}`,
                      await MessageBeside(selector) && shown.pointed === 'message', Shown(shown.error));
            } else {
                Check(`${link.slice(0, 60)}: the message stands above the result`, shown.home);
            }
        }
    }

    // A link without a count gives the default count; a lone refusal marks nothing.
    {
        await Open('?name=Wait&epoch=0');
        const { shown } = await CheckAgainstCli('a link without a count');
        Check('a link without a count: the default count', shown.search === '?cycles=2000&name=Wait&epoch=0',
              shown.search);
        await Open('?cycles=60937860&epoch=0');
        Check('a lone refusal: nothing marked invalid',
              await Evaluate(`document.querySelectorAll('[aria-invalid]').length`) === 0);
    }

    // Each menu lists its default once: no other choice is the default under its own name.
    {
        const twice = await Evaluate(`[...document.querySelectorAll('select')].flatMap((select) => {
            const label = select.options[0].textContent;
            return [...select.options].slice(1)
                .filter((option) => label.startsWith(option.value))
                .map((option) => select.id + ' ' + option.value); })`);
        Check('each menu lists its default once', twice.length === 0, twice.join(', '));
    }

    // Typing faster than a browser takes history updates: the URL gets the state once typing
    // pauses, and at once when the focus leaves the field; a screen reader hears the status.
    {
        await Open('?cycles=2000&epoch=0');
        const name = 'W' + 'x'.repeat(299);
        await Type('#name', name);
        await Settled();
        Check('300 fast keys: the URL holds them all',
              await Evaluate('location.search') === `?cycles=2000&name=${name}&epoch=0`,
              (await Evaluate('location.search')).slice(0, 80));
        Check('300 fast keys: the status is announced',
              (await Evaluate(`document.getElementById('announcement').textContent`)).trim() ===
              'Bad input (exit status 2): --cycles 2000: a name is at most 32 characters');
        await Type('#name', 'Wait');
        await Evaluate(`document.getElementById('cycles').focus()`);
        Check('leaving a field puts its state in the URL at once',
              await Evaluate('location.search') === '?cycles=2000&name=Wait&epoch=0',
              await Evaluate('location.search'));
        Check('the new status is announced', (await Evaluate(
            `document.getElementById('announcement').textContent`)).trim() === 'Done (exit status 0).');
        Check('the text is not announced', await Evaluate(`document.getElementById('listing')
            .closest('[aria-live]') === null`));
    }

    // Over plain http the clipboard API is missing: the copy keeps CR LF all the same.
    {
        await Open('?cycles=2000&include&epoch=0');
        await Evaluate(`Object.defineProperty(navigator, 'clipboard',
                                              { value: undefined, configurable: true })`);
        await Click('#copy');
        const said = await Evaluate(`document.getElementById('copied').textContent`);
        await Evaluate(`delete navigator.clipboard`);
        const copied = await Evaluate('navigator.clipboard.readText()');
        const native = RunNative(cliPath, ['--cycles', '2000', '--include'], '0');
        Check('copy without the clipboard API: the CLI\'s output, CR LF line ends',
              said === 'Copied.' && copied === native.output.toString('utf8'), `${said} ${Shown(copied)}`);
    }

    // A phone's first screen shows the status and the start of the text.
    {
        await Viewport(360, 740, 'light');
        await Open('?cycles=2000&epoch=0');
        const first = await Evaluate(`(() => {
            const bottom = (id) => document.getElementById(id).getBoundingClientRect();
            const listing = bottom('listing');
            return { status: bottom('status').bottom, text: listing.top + 80, scroll: window.scrollY };
            })()`);
        Check('360 x 740: the status and the first lines of the text on the first screen',
              first.scroll === 0 && first.status < 740 && first.text < 740, JSON.stringify(first));
        const shot = await send('Page.captureScreenshot', { format: 'png' });
        writeFileSync(join(logs, 'page-360x740-first-screen.png'), Buffer.from(shot.data, 'base64'));
    }

    // A person's page at a phone's width and a desktop's, light and dark.
    const link = '?clock=4MHz&delay=Wait1ms%3D1ms&delay=Wait1s%3D1s&include&epoch=1798156800';
    const looks = {};
    for (const [width, scheme] of [[1400, 'light'], [360, 'light'], [360, 'dark'], [1400, 'dark']]) {
        await Viewport(width, 900, scheme);
        await Open(link);
        const look = await Evaluate(`(() => {
            const listing = getComputedStyle(document.getElementById('listing'));
            return { width: document.documentElement.scrollWidth,
                     back: getComputedStyle(document.body).backgroundColor,
                     mono: /monospace/.test(listing.fontFamily) && listing.whiteSpace === 'pre',
                     unlabelled: [...document.querySelectorAll('input, select, button')]
                         .filter((e) => !e.labels?.length && !e.getAttribute('aria-label') &&
                                        !e.textContent.trim() && !e.closest('label'))
                         .map((e) => e.id || e.className) }; })()`);
        looks[`${width}-${scheme}`] = look;
        Check(`${width} px ${scheme}: nothing wider than the window`, look.width <= width,
              `${look.width} px`);
        Check(`${width} px ${scheme}: a monospace listing that keeps its columns`, look.mono);
        Check(`${width} px ${scheme}: every control has a label`, look.unlabelled.length === 0,
              look.unlabelled.join(' '));
        await Screenshot(`page-${width}-${scheme}.png`);
    }
    Check('dark differs from light', looks['1400-dark'].back !== looks['1400-light'].back);
    await Viewport(1400, 900, 'light');

    // Budgets, printed: the file gzipped, the time to ready, the slowest generate.
    {
        await Open('?cycles=2000&epoch=0');
        const ready = await Evaluate(`(() => {
            const navigation = performance.getEntriesByType('navigation')[0];
            const mark = performance.getEntriesByName('tardimancer-ready')[0].startTime;
            return { fromStart: mark, fromLoaded: mark - navigation.responseEnd }; })()`);
        const generate = (count, anyCount) => Evaluate(`(() => {
            document.getElementById('any-count').checked = ${anyCount};
            const cycles = document.getElementById('cycles');
            const times = [];
            for (let i = 0; i < 25; ++i) {
                cycles.value = i % 2 ? '${count}' : '${count - 1}';
                const start = performance.now();
                cycles.dispatchEvent(new Event('input', { bubbles: true }));
                times.push(performance.now() - start);
            }
            times.sort((a, b) => a - b);
            return { median: times[12], slowest: times[24] }; })()`);
        const worst = await generate(1662061283, true);
        const plain = await generate(2001, false);
        const size = readFileSync(htmlPath);
        console.log(`budget: file ${(size.length / 1024).toFixed(1)} KiB, ` +
                    `${(gzipSync(size, { level: 9 }).length / 1024).toFixed(1)} KiB gzipped (at most 300 KB)`);
        console.log(`budget: ready ${ready.fromStart.toFixed(1)} ms after navigation start, ` +
                    `${ready.fromLoaded.toFixed(1)} ms after the file was read (within 100 ms)`);
        console.log(`budget: generate, worst count 1662061283 with any-count: median ` +
                    `${worst.median.toFixed(2)} ms, slowest ${worst.slowest.toFixed(2)} ms of 25 ` +
                    `(under 5 ms); --cycles 2000: median ${plain.median.toFixed(2)} ms`);
    }

    const foreign = requests.filter((url) => !url.startsWith(pageUrl) && !url.startsWith('blob:'));
    Check('no request but the page itself (and its own downloads)', foreign.length === 0,
          foreign.join('\n  '));
    Check('a console free of errors and warnings', consoleFaults.length === 0,
          consoleFaults.join('\n  '));
} catch (error) {
    ++failures;
    console.error(`FAIL the run stopped: ${error.stack}\nChromium said:\n${browser.stderr.slice(-3000)}`);
} finally {
    await browser.close();
    clearTimeout(watchdog);
}
const saved = readdirSync(logs).filter((name) => name.endsWith('.png'));
console.log(`screenshots in ${logs}: ${saved.join(', ')}`);
console.log(failures === 0 ? 'The page passed in Chromium.' : `${failures} checks failed.`);
process.exit(failures === 0 ? 0 : 1);
