'use strict';
// The page is the command line's twin: its controls make an argument list, the request
// library compiled into this file answers it, and the page shows what it answered. The page's
// state is its URL query, one parameter per option of the command line, in the order the
// argument list takes them.
(() => {
    let core = null;  // the compiled request library, once it is ready
    const decoder = new TextDecoder();

    // Runs the command line `tardimancer-cli ARGS` with SOURCE_DATE_EPOCH=epoch and the C
    // locale's date and time forms; its standard output and error as texts, and the word of
    // the command line the answer concerns, if one (see TardimancerCall).
    function RunCli(args, epoch) {
        const result = TardimancerCall(core, args, epoch);
        return { status: result.status, output: decoder.decode(result.output),
                 error: decoder.decode(result.error), concern: result.concern };
    }

    const $ = (id) => document.getElementById(id);
    const form = $('request');
    const delayList = $('delays');
    const listing = $('listing');
    const message = $('message');
    const messageHome = message.parentElement;
    const messageNext = message.nextElementSibling;
    const choiceFields = ['round', 'print', 'family', 'lang'];
    const flagFields = ['any-count', 'compact', 'no-clrwdt'];

    const Road = () => form.elements.road.value;
    const Form = () => form.elements.form.value;

    // --- Delay rows -------------------------------------------------------------------------

    let rowsMade = 0;
    function AddDelayRow(name = '', time = '') {
        const row = $('delay-row').content.firstElementChild.cloneNode(true);
        const id = ++rowsMade;
        for (const input of row.querySelectorAll('input')) {
            input.id = `${input.className}-${id}`;
            input.previousElementSibling.htmlFor = input.id;
        }
        row.querySelector('.delay-name').value = name;
        row.querySelector('.delay-time').value = time;
        delayList.append(row);
        NumberDelayRows();
        return row;
    }

    // Each row's controls are named with its place, so a reader of the page hears which delay.
    function NumberDelayRows() {
        [...delayList.children].forEach((row, i) => {
            row.querySelector('.delay-name').setAttribute('aria-label', `Name of delay ${i + 1}`);
            row.querySelector('.delay-time').setAttribute('aria-label', `Time of delay ${i + 1}`);
            row.querySelector('.remove-delay').setAttribute('aria-label', `Remove delay ${i + 1}`);
        });
    }

    function DelayRows() {
        return [...delayList.children].map((row) => ({
            row,
            name: row.querySelector('.delay-name').value,
            time: row.querySelector('.delay-time').value,
        }));
    }

    // The rows that give a --delay, in the order of the words they give: all but the empty.
    const GivenDelays = () => DelayRows().filter((delay) => delay.name !== '' || delay.time !== '');

    // The word of one --delay: NAME=TIME, or TIME alone.
    const DelayWord = ({ name, time }) => (name === '' ? time : `${name}=${time}`);

    // --- Controls, query and arguments ----------------------------------------------------------

    // The options the controls give, as [name, value] with value null for an option that takes
    // none; an empty field gives no option. `epoch` is the header's instant, not an option.
    function Parameters() {
        const parameters = [];
        const text = (id) => {
            const value = $(id).value;
            if (value !== '') {
                parameters.push([id, value]);
            }
        };
        switch (Road()) {
            case 'cycles':
                text('cycles');
                break;
            case 'exact':
                text('clock');
                for (const delay of GivenDelays()) {
                    parameters.push(['delay', DelayWord(delay)]);
                }
                text('delay-w');
                text('round');
                break;
            case 'window':
                text('mhz');
                text('ms');
                break;
        }
        text('print');
        if (Form() !== 'listing') {
            parameters.push([Form(), null]);
        }
        for (const id of ['name', 'registers', 'declare', 'family', 'part', 'lang']) {
            text(id);
        }
        for (const id of flagFields) {
            if ($(id).checked) {
                parameters.push([id, null]);
            }
        }
        text('epoch');
        return parameters;
    }

    // The command line's words. A value that starts with '-' is joined to its option by '=',
    // so that it is read as the value it is and not as an option.
    function Arguments(parameters) {
        const args = [];
        for (const [name, value] of parameters) {
            if (name === 'epoch') {
                continue;
            }
            if (value === null) {
                args.push(`--${name}`);
            } else if (value.startsWith('-')) {
                args.push(`--${name}=${value}`);
            } else {
                args.push(`--${name}`, value);
            }
        }
        return args;
    }

    function Query(parameters) {
        return parameters
            .map(([name, value]) => (value === null ? name : `${name}=${encodeURIComponent(value)}`))
            .join('&');
    }

    // A word as a POSIX shell reads it back.
    const ShellWord = (word) =>
        /^[A-Za-z0-9_.,:=+\/-]+$/.test(word) ? word : `'${word.replace(/'/g, `'\\''`)}'`;

    // A select shows any value a link gives, so that the link's text is what the command line
    // answers to that value.
    function Choose(select, value) {
        if (![...select.options].some((option) => option.value === value)) {
            select.add(new Option(value, value));
        }
        select.value = value;
    }

    // Sets the controls from a link's query. The road is the one the query's options take;
    // an option the query leaves out is an empty field, but for the count, which keeps its
    // default.
    function ApplyQuery(search) {
        const query = new URLSearchParams(search);
        if ([...query.keys()].length === 0) {
            return;
        }
        const get = (name) => query.get(name) ?? '';
        const road = query.has('clock') || query.has('delay') || query.has('delay-w') ? 'exact'
            : query.has('mhz') || query.has('ms') ? 'window' : 'cycles';
        form.elements.road.value = road;
        if (road === 'cycles') {
            $('cycles').value = query.has('cycles') ? get('cycles') : $('cycles').defaultValue;
        } else if (road === 'window') {
            $('mhz').value = get('mhz');
            $('ms').value = get('ms');
        } else {
            $('clock').value = get('clock');
            $('delay-w').value = get('delay-w');
            delayList.replaceChildren();
            for (const word of query.getAll('delay')) {
                const eq = word.indexOf('=');
                AddDelayRow(eq < 0 ? '' : word.slice(0, eq), eq < 0 ? word : word.slice(eq + 1));
            }
        }
        for (const id of ['name', 'registers', 'declare', 'part', 'epoch']) {
            $(id).value = get(id);
        }
        for (const id of choiceFields) {
            Choose($(id), road === 'exact' || id !== 'round' ? get(id) : '');
        }
        form.elements.form.value = query.has('module') ? 'module'
            : query.has('include') ? 'include' : 'listing';
        for (const id of flagFields) {
            $(id).checked = query.has(id);
        }
    }

    function ShowRoad() {
        for (const road of ['cycles', 'exact', 'window']) {
            $(`road-${road}`).hidden = Road() !== road;
        }
    }

    // --- Where a message goes ---------------------------------------------------------------

    // The control of each option of the command line, and of the variable the page sets.
    const kOptionControls = {
        '--cycles': 'cycles', '--mhz': 'mhz', '--ms': 'ms', '--clock': 'clock', '--round': 'round',
        '--print': 'print', '--include': 'form-choice', '--module': 'form-choice', '--name': 'name',
        '--registers': 'registers', '--declare': 'declare', '--family': 'family', '--part': 'part',
        '--lang': 'lang', '--any-count': 'any-count', '--compact': 'compact',
        '--delay-w': 'delay-w', '--no-clrwdt': 'no-clrwdt',
        SOURCE_DATE_EPOCH: 'epoch',
    };

    // The control of the word a result concerns, as the request library names it: an option's,
    // or for the nth --delay that delay's row, and there the field its faulty part was typed
    // in (a name typed in the time field, before a '=', is that field's).
    function ConcernedControl(concern) {
        if (!concern) {
            return null;
        }
        if (concern.option === '--delay') {
            const delay = GivenDelays()[concern.occurrence];
            const byName = concern.part === 'name' && delay?.name !== '';
            return delay?.row.querySelector(byName ? '.delay-name' : '.delay-time') ?? null;
        }
        const id = kOptionControls[concern.option];
        return id ? $(id) : null;
    }

    let invalid = null;
    function ShowMessage(error, concern) {
        if (invalid) {
            invalid.removeAttribute('aria-invalid');
            invalid.removeAttribute('aria-errormessage');
            invalid = null;
        }
        message.textContent = error;
        const control = error === '' ? null : ConcernedControl(concern);
        // Only a control the user can see; otherwise the message stays above the result.
        if (control && control.offsetParent !== null) {
            const field = control.closest('.delay') ?? control.closest('.field, fieldset');
            field.append(message);
            invalid = control;
            invalid.setAttribute('aria-invalid', 'true');
            invalid.setAttribute('aria-errormessage', 'message');
        } else if (message.parentElement !== messageHome) {
            messageHome.insertBefore(message, messageNext);
        }
    }

    // --- Running ----------------------------------------------------------------------------

    const kStatusWords = {
        0: 'Done', 1: 'A conversion fault', 2: 'Bad input', 3: 'No routine for this count',
        5: 'Out of memory',
    };
    let lastOutput = '';
    let lastName = 'delay.txt';

    function FileName() {
        if ($('print').value === 'period' || $('print').value === 'cycles') {
            return 'delay.txt';
        }
        return { include: 'delay.inc', module: 'delay.asm' }[Form()] ?? 'delay.txt';
    }

    // The URL and the announcement follow the result once typing pauses: a browser ignores
    // history updates that come too fast (Chromium past about 200 in 10 s), and a screen reader
    // should hear the new status once, not at every key. They follow at once when the focus
    // leaves a control and when the page is left.
    const kPause = 400;  // ms
    // The query and the announcement not yet in the URL and the live region (the body's
    // data-pending says there are; an announcement of null is none).
    let pending = null;
    let pendingTimer = 0;
    let announced = '';

    function Settle() {
        clearTimeout(pendingTimer);
        if (!pending) {
            return;
        }
        const { query, announcement } = pending;
        pending = null;
        delete document.body.dataset.pending;
        const search = query === '' ? '' : `?${query}`;
        if (location.search !== search) {
            history.replaceState(null, '', search === '' ? location.pathname : search);
        }
        if (announcement !== null) {
            // The same words again are announced again: the region changes by a blank.
            announced = announcement === announced.trim() ? `${announcement}\u00a0` : announcement;
            $('announcement').textContent = announced;
        }
    }

    function SettleAfterPause(query, announcement) {
        pending = { query, announcement };
        document.body.dataset.pending = '1';
        clearTimeout(pendingTimer);
        pendingTimer = setTimeout(Settle, kPause);
    }

    // Runs the controls' command line and shows its answer (once the module is ready).
    function Update() {
        ShowRoad();
        if (!core) {
            return;
        }
        const parameters = Parameters();
        const args = Arguments(parameters);
        const epoch = $('epoch').value === '' ? String(Math.floor(Date.now() / 1000)) : $('epoch').value;
        const result = RunCli(args, epoch);
        listing.textContent = result.output.replace(/\r\n/g, '\n');
        listing.dataset.status = String(result.status);
        listing.dataset.note = result.output === '' && result.error !== ''
            ? `No text for these options. ${result.error.replace(/^tardimancer-cli: /, '')}` : '';
        ShowMessage(result.error, result.concern);
        const status = `${kStatusWords[result.status] ?? 'Failed'} (exit status ${result.status})`;
        $('status').textContent = status;
        lastOutput = result.status === 0 ? result.output : '';
        lastName = FileName();
        $('copy').disabled = lastOutput === '';
        $('download').disabled = lastOutput === '';
        $('download').textContent = `Download ${lastName}`;
        $('copied').textContent = '';
        $('command').textContent = ($('epoch').value === '' ? ''
            : `SOURCE_DATE_EPOCH=${ShellWord($('epoch').value)} `) +
            ['tardimancer-cli', ...args].map(ShellWord).join(' ');
        // The status, and the message when there is one; never the whole text.
        const said = result.error.replace(/^tardimancer-cli: /, '').trim();
        SettleAfterPause(Query(parameters), said === '' ? `${status}.` : `${status}: ${said}`);
    }

    // The text as a file on any system reads it: every line ended by CR LF.
    const FileText = () => lastOutput.replace(/\r?\n/g, '\r\n');

    function Download() {
        const url = URL.createObjectURL(new Blob([FileText()], { type: 'text/plain' }));
        const link = document.createElement('a');
        link.href = url;
        link.download = lastName;
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 0);
    }

    // The clipboard API needs a secure context (https or a file); over plain http the older
    // copy command does it, with the text handed to its copy event as it is (a text area
    // selected and copied would turn CR LF into LF).
    async function Copy() {
        const text = FileText();
        let copied = false;
        try {
            if (navigator.clipboard) {
                await navigator.clipboard.writeText(text);
                copied = true;
            }
        } catch {
            copied = false;
        }
        if (!copied) {
            const give = (event) => {
                event.clipboardData.setData('text/plain', text);
                event.preventDefault();
                copied = true;
            };
            document.addEventListener('copy', give);
            try {
                copied = document.execCommand('copy') && copied;
            } finally {
                document.removeEventListener('copy', give);
            }
        }
        $('copied').textContent = copied ? 'Copied.' : 'The browser did not copy: select the text instead.';
    }

    // --- Wiring ----------------------------------------------------------------------------

    form.addEventListener('submit', (event) => event.preventDefault());
    form.addEventListener('input', Update);
    form.addEventListener('focusout', Settle);
    window.addEventListener('pagehide', Settle);
    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'hidden') {
            Settle();
        }
    });
    $('add-delay').addEventListener('click', () => {
        AddDelayRow().querySelector('.delay-name').focus();
        Update();
    });
    delayList.addEventListener('click', (event) => {
        const button = event.target.closest('.remove-delay');
        if (!button) {
            return;
        }
        const row = button.closest('.delay');
        const next = row.nextElementSibling ?? row.previousElementSibling;
        row.remove();
        NumberDelayRows();
        (next ? next.querySelector('.delay-time') : $('add-delay')).focus();
        Update();
    });
    $('epoch-now').addEventListener('click', () => {
        $('epoch').value = String(Math.floor(Date.now() / 1000));
        Update();
    });
    $('copy').addEventListener('click', Copy);
    $('download').addEventListener('click', Download);

    AddDelayRow('', '1ms');
    ApplyQuery(location.search);
    ShowRoad();
    TardimancerStart($('core-wasm').textContent).then((module) => {
        core = module;
        $('usage').textContent = RunCli(['--help'], '0').output;
        $('version').textContent = RunCli(['--version'], '0').output.trim();
        Update();
        // The first result is the page's own: into the URL at once, and not announced.
        pending.announcement = null;
        Settle();
        document.body.dataset.ready = '1';
        performance.mark('tardimancer-ready');
    }, (error) => {
        message.textContent = `This browser cannot run the page's WebAssembly: ${error}`;
        $('announcement').textContent = message.textContent;
        throw error;
    });
})();
