// The native tardimancer-cli as the page stands for it: the C locale's date and time forms
// and the header's instant in SOURCE_DATE_EPOCH, nothing else from the environment.
import { spawnSync } from 'node:child_process';

export function RunNative(cliPath, args, epoch) {
    const native = spawnSync(cliPath, args, {
        env: { LC_ALL: 'C', SOURCE_DATE_EPOCH: epoch },
        maxBuffer: 64 << 20,
    });
    if (native.error) {
        throw native.error;
    }
    return { status: native.status, output: native.stdout, error: native.stderr };
}
