// The compiled core as the page holds it, read out of the page's one HTML file and run under
// Node through the page's own caller.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, resolve } from 'node:path';

// The page's <script id="core">: the module, made, and the function that calls it.
export function LoadCore(page) {
    const htmlPath = resolve(page);
    const html = readFileSync(htmlPath, 'utf8');
    const script = /<script id="core">\n([\s\S]*?)\n<\/script>/.exec(html);
    if (!script) {
        throw new Error(`${htmlPath} holds no <script id="core">`);
    }
    const load = new Function('require', '__filename', '__dirname',
                              `${script[1]}\nreturn [TardimancerCore, TardimancerCall];`);
    const [factory, call] = load(createRequire(htmlPath), htmlPath, dirname(htmlPath));
    const core = factory();
    // Runs `tardimancer-cli ARGS` with SOURCE_DATE_EPOCH=epoch: status, output and error bytes.
    return (args, epoch) => {
        const result = call(core, args, epoch);
        return { status: result.status, output: Buffer.from(result.output),
                 error: Buffer.from(result.error) };
    };
}
