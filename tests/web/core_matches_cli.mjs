// The page's core, run under Node, answers every command line as the native tardimancer-cli
// does: the same exit status, standard output and standard error, byte for byte.
//
//   node tests/web/core_matches_cli.mjs PAGE.html NATIVE-CLI
import { ArgumentSets } from './argument_sets.mjs';
import { RunNative } from './native_cli.mjs';
import { LoadCore } from './page_core.mjs';

const [htmlPath, cliPath] = process.argv.slice(2);
if (!htmlPath || !cliPath) {
    console.error('usage: node core_matches_cli.mjs PAGE.html NATIVE-CLI');
    process.exit(2);
}

const run = await LoadCore(htmlPath);
const Shown = (bytes) => JSON.stringify(bytes.toString('utf8').slice(0, 300));
const sets = ArgumentSets();
const statuses = new Map();
let failures = 0;
for (const [args, epoch] of sets) {
    const page = run(args, epoch);
    const native = RunNative(cliPath, args, epoch);
    statuses.set(native.status, (statuses.get(native.status) ?? 0) + 1);
    const differs = [];
    if (page.status !== native.status) {
        differs.push(`status ${page.status}, native ${native.status}`);
    }
    for (const stream of ['output', 'error']) {
        if (!page[stream].equals(native[stream])) {
            differs.push(`${stream} ${Shown(page[stream])}, native ${Shown(native[stream])}`);
        }
    }
    if (differs.length > 0 && ++failures <= 10) {
        console.error(`FAIL SOURCE_DATE_EPOCH=${JSON.stringify(epoch)} ` +
                      `${JSON.stringify(args).slice(0, 300)}:\n  ${differs.join('\n  ')}`);
    }
}
const tally = [...statuses].sort(([a], [b]) => a - b).map(([s, n]) => `${n} status ${s}`);
console.log(`${sets.length} command lines, ${failures} differ from the native CLI (${tally.join(', ')})`);
process.exit(failures === 0 ? 0 : 1);
