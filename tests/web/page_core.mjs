// The compiled core as the page holds it, read out of the page's one HTML file and run under
// Node through the page's own caller.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, resolve } from 'node:path';

// The page's <script id="core">, run on the page's embedded WebAssembly: resolves with the
// module and the page's functions that call it (TardimancerCall, TardimancerOutOfMemory).
export async function LoadModule(page) {
    const htmlPath = resolve(page);
    const html = readFileSync(htmlPath, 'utf8');
    const script = /<script id="core">\n([\s\S]*?)\n<\/script>/.exec(html);
    const wasm = /<script id="core-wasm" type="application\/octet-stream">([A-Za-z0-9+/=]+)<\/script>/
        .exec(html);
    if (!script || !wasm) {
        throw new Error(`${htmlPath} holds no <script id="core"> or no <script id="core-wasm">`);
    }
    const load = new Function('require', '__filename', '__dirname',
                              `${script[1]}\nreturn [TardimancerStart, TardimancerCall];`);
    const [start, call] = load(createRequire(htmlPath), htmlPath, dirname(htmlPath));
    return { core: await start(wasm[1]), call };
}

// Resolves with a function that runs `tardimancer-cli ARGS` with SOURCE_DATE_EPOCH=epoch in
// the page's core and answers with the status, the output and error bytes and the concern.
export async function LoadCore(page) {
    const { core, call } = await LoadModule(page);
    return (args, epoch) => {
        const result = call(core, args, epoch);
        return { status: result.status, output: Buffer.from(result.output),
                 error: Buffer.from(result.error), concern: result.concern };
    };
}
