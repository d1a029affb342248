// Makes the module from its WebAssembly, embedded in the page as base64: compiled
// asynchronously from these bytes, so nothing is fetched. Resolves with the module.
function TardimancerStart(base64) {
    const text = atob(base64);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) {
        bytes[i] = text.charCodeAt(i);
    }
    return TardimancerCore({ wasmBinary: bytes });
}

// Calls the compiled core the way a shell calls tardimancer-cli: the words of the command line,
// SOURCE_DATE_EPOCH (as text), and back the exit status, standard output and standard error,
// the last two as UTF-8 bytes. `core` is the module TardimancerStart made.
function TardimancerCall(core, args, epoch) {
    const encoder = new TextEncoder();
    const words = encoder.encode(args.map((word) => word + '\0').join(''));
    const epochText = encoder.encode(epoch + '\0');
    const wordsAt = core._malloc(words.length + 1);
    const epochAt = core._malloc(epochText.length);
    core.HEAPU8.set(words, wordsAt);
    core.HEAPU8.set(epochText, epochAt);
    // The result block: status, output length, error length (32 bits each), output, error.
    const at = core._tardimancer_run(wordsAt, words.length, epochAt);
    core._free(wordsAt);
    core._free(epochAt);
    const head = new DataView(core.HEAPU8.buffer, at, 12);
    const outputEnd = at + 12 + head.getUint32(4, true);
    const errorEnd = outputEnd + head.getUint32(8, true);
    const result = {
        status: head.getInt32(0, true),
        output: core.HEAPU8.slice(at + 12, outputEnd),
        error: core.HEAPU8.slice(outputEnd, errorEnd),
    };
    core._free(at);
    return result;
}
