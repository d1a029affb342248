// The page's way into its core at the edges the page itself never reaches: a block of words
// whose last word has no NUL after it, and memory that runs out before, inside and after the
// request. The core answers each as the command line would (the words read alike; out of
// memory is status 5 and the command line's line), throws nothing into the page, and answers
// normally again once memory is back.
//
//   node tests/web/core_edges.mjs PAGE.html NATIVE-CLI
import { Worker, isMainThread, parentPort, workerData } from 'node:worker_threads';
import { RunNative } from './native_cli.mjs';
import { LoadModule } from './page_core.mjs';

const kWords = ['--cycles', '2000', '--name', 'Wait'];

// In a thread of its own, which the test ends if the call never comes back: the words without
// the NUL after the last one.
if (!isMainThread) {
    const { core } = await LoadModule(workerData.page);
    const bytes = new TextEncoder().encode(kWords.join('\0'));
    const wordsAt = core._malloc(bytes.length);
    const epochAt = core._malloc(2);
    core.HEAPU8.set(bytes, wordsAt);
    core.HEAPU8.set([0x30, 0], epochAt);
    const at = core._tardimancer_run(wordsAt, bytes.length, epochAt);
    const head = new DataView(core.HEAPU8.buffer, at, 24);
    parentPort.postMessage({
        status: head.getInt32(0, true),
        output: core.HEAPU8.slice(at + 24, at + 24 + head.getUint32(4, true)),
    });
} else {
    const [htmlPath, cliPath] = process.argv.slice(2);
    if (!htmlPath || !cliPath) {
        console.error('usage: node core_edges.mjs PAGE.html NATIVE-CLI');
        process.exit(2);
    }
    let failures = 0;
    const Check = (what, ok, detail = '') => {
        if (!ok) {
            ++failures;
            console.error(`FAIL ${what}${detail ? `\n  ${detail}` : ''}`);
        }
    };
    const native = RunNative(cliPath, kWords, '0');
    const outOfMemory = RunNative(cliPath, ['--cycles', '2000'], '0');

    const unended = await new Promise((done) => {
        const worker = new Worker(new URL(import.meta.url), { workerData: { page: htmlPath } });
        const timer = setTimeout(() => {
            worker.terminate();
            done(null);
        }, 20000);
        worker.on('message', (answer) => {
            clearTimeout(timer);
            worker.terminate();
            done(answer);
        });
        worker.on('error', (error) => {
            clearTimeout(timer);
            done({ error: String(error) });
        });
    });
    Check('words without a final NUL: an answer within 20 s', unended !== null);
    Check('words without a final NUL: read as the command line reads them',
          unended?.status === native.status &&
          Buffer.from(unended.output ?? []).equals(native.output),
          JSON.stringify(unended).slice(0, 300));

    // Memory filled to the module's limit, in blocks that halve down to 16 bytes.
    const { core, call } = await LoadModule(htmlPath);
    const text = new TextEncoder().encode('--cycles\u00002000\u0000');
    const wordsAt = core._malloc(text.length);
    const epochAt = core._malloc(2);
    core.HEAPU8.set(text, wordsAt);
    core.HEAPU8.set([0x30, 0], epochAt);
    const held = [];
    for (let size = 1 << 30; size >= 16;) {
        const at = core._malloc(size);
        if (at === 0) {
            size >>= 1;
        } else {
            held.push(at);
        }
    }
    console.log(`held ${held.length} blocks, heap ${core.HEAPU8.length} bytes`);
    const Decoded = (bytes) => new TextDecoder().decode(bytes);
    let answer;
    try {
        answer = { at: core._tardimancer_run(wordsAt, text.length, epochAt) };
    } catch (error) {
        answer = { thrown: String(error) };
    }
    Check('out of memory inside the core: no exception reaches the page, the answer is null',
          answer.at === 0, JSON.stringify(answer));
    let page;
    try {
        page = call(core, ['--cycles', '2000'], '0');
    } catch (error) {
        page = { thrown: String(error) };
    }
    Check('out of memory: the page\'s call answers status 5 and the command line\'s line',
          page.status === 5 && page.output?.length === 0 &&
          Decoded(page.error) === 'tardimancer-cli: out of memory\n', JSON.stringify(page));
    for (const at of held) {
        core._free(at);
    }
    core._free(wordsAt);
    core._free(epochAt);
    const again = call(core, ['--cycles', '2000'], '0');
    Check('memory back: the core answers as the command line does',
          again.status === outOfMemory.status &&
          Buffer.from(again.output).equals(outOfMemory.output),
          `status ${again.status}`);
    console.log(failures === 0 ? 'The core held at its edges.' : `${failures} checks failed.`);
    process.exit(failures === 0 ? 0 : 1);
}
