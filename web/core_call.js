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

// What the core answers when memory runs out: status 5 and the command line's one line for it.
function TardimancerOutOfMemory(core) {
    const at = core._tardimancer_out_of_memory_line();
    const end = core.HEAPU8.indexOf(0, at);
    return { status: 5, output: new Uint8Array(0), error: core.HEAPU8.slice(at, end),
             concern: null };
}

// Calls the compiled core the way a shell calls tardimancer-cli: the words of the command line,
// SOURCE_DATE_EPOCH (as text), and back the exit status, standard output and standard error,
// the last two as UTF-8 bytes, and the word the result concerns ({ option, occurrence, part },
// part 'value' or 'name'; null when none). `core` is the module TardimancerStart made.
function TardimancerCall(core, args, epoch) {
    const encoder = new TextEncoder();
    const words = encoder.encode(args.map((word) => word + '\0').join(''));
    const epochText = encoder.encode(epoch + '\0');
    const wordsAt = core._malloc(words.length + 1);
    const epochAt = core._malloc(epochText.length);
    // A failed malloc answers 0, where nothing may be written.
    const at = wordsAt === 0 || epochAt === 0 ? 0 : (() => {
        core.HEAPU8.set(words, wordsAt);
        core.HEAPU8.set(epochText, epochAt);
        return core._tardimancer_run(wordsAt, words.length, epochAt);
    })();
    core._free(wordsAt);
    core._free(epochAt);
    if (at === 0) {
        return TardimancerOutOfMemory(core);
    }
    // The result block: status, output length, error length, concern's option length, its
    // occurrence and part (32 bits each), output, error, the concern's option.
    const head = new DataView(core.HEAPU8.buffer, at, 24);
    const outputEnd = at + 24 + head.getUint32(4, true);
    const errorEnd = outputEnd + head.getUint32(8, true);
    const optionEnd = errorEnd + head.getUint32(12, true);
    const result = {
        status: head.getInt32(0, true),
        output: core.HEAPU8.slice(at + 24, outputEnd),
        error: core.HEAPU8.slice(outputEnd, errorEnd),
        concern: optionEnd === errorEnd ? null : {
            option: new TextDecoder().decode(core.HEAPU8.subarray(errorEnd, optionEnd)),
            occurrence: head.getUint32(16, true),
            part: head.getUint32(20, true) === 1 ? 'name' : 'value',
        },
    };
    core._free(at);
    return result;
}
