#include "listing/reserved_names.h"

#include <algorithm>

namespace tardimancer::listing {
namespace {

using enum ReservedKind;

// From gputils 1.4: its opcode tables for the 12-bit (and enhanced 12-bit), 14-bit, enhanced
// 14-bit and PIC18 cores (extended instructions included), its table of pseudo-instructions,
// its directives and the words its scanner keeps for itself; and every symbol that the header
// of every part of one of the four families defines (the parts of gpasm -l12 and -l12e, of -l14
// without -l14e, of -l14e, of -l16e), so it clashes on any part of that family. gputils 1.5
// adds parts whose headers lack a few of those symbols, and so has fewer in common; a name that
// clashes under either version is reserved. The proof tests derive the symbols again from the
// headers of the gputils they run with and hold every word to gpasm.
constexpr std::string_view kInstructions[] = {
    "addfsr", "addlw",  "addulnk", "addwf",  "addwfc", "andlw",  "andwf",  "asrf",  "bc",
    "bcf",    "bn",     "bnc",     "bnn",    "bnov",   "bnz",    "bov",    "bra",   "brw",
    "bsf",    "btfsc",  "btfss",   "btg",    "bz",     "call",   "callw",  "clrf",  "clrw",
    "clrwdt", "comf",   "cpfseq",  "cpfsgt", "cpfslt", "daw",    "dcfsnz", "decf",  "decfsz",
    "goto",   "halt",   "incf",    "incfsz", "infsnz", "iorlw",  "iorwf",  "lfsr",  "lslf",
    "lsrf",   "movf",   "movff",   "moviw",  "movlb",  "movlp",  "movlw",  "movsf", "movss",
    "movwf",  "movwi",  "mullw",   "mulwf",  "negf",   "nop",    "option", "pop",   "push",
    "pushl",  "rcall",  "reset",   "retfie", "retlw",  "return", "rlcf",   "rlf",   "rlncf",
    "rrcf",   "rrf",    "rrncf",   "setf",   "sleep",  "subfsr", "subfwb", "sublw", "subulnk",
    "subwf",  "subwfb", "swapf",   "tblrd",  "tblwt",  "trap",   "tret",   "tris",  "tstfsz",
    "xorlw",  "xorwf"};

// bc, bz, bnc, bnz, negf and clrw are instructions of one family and pseudo-instructions of
// another: they stand with the instructions.
constexpr std::string_view kPseudoInstructions[] = {
    "addcf", "adddcf", "b",      "bdc",   "bndc",   "clrc",  "clrdc",  "clrn",  "clrov",
    "clrz",  "lcall",  "lgoto",  "movfw", "setc",   "setdc", "setn",   "setov", "setz",
    "skpc",  "skpdc",  "skpn",   "skpnc", "skpndc", "skpnn", "skpnov", "skpnz", "skpov",
    "skpz",  "subcf",  "subdcf", "tgc",   "tgdc",   "tgn",   "tgov",   "tgz",   "tstf"};

// With the words the scanner keeps for itself (cblock, endc, high, low, upper, subtitl, stitle).
constexpr std::string_view kDirectives[] = {
    "__badram",   "__badrom", "__config", "__fuses",    "__idlocs",  "__maxram",  "__maxrom",
    "access_ovr", "bankisel", "banksel",  "bcdirect",   "cblock",    "code",      "code_pack",
    "config",     "constant", "da",       "data",       "db",        "de",        "dt",
    "dtm",        "dw",       "else",     "end",        "endc",      "endif",     "endm",
    "endw",       "equ",      "error",    "errorlevel", "exitm",     "expand",    "extern",
    "fill",       "global",   "high",     "idata",      "idata_acs", "idlocs",    "if",
    "ifdef",      "ifndef",   "include",  "list",       "local",     "low",       "macro",
    "messg",      "noexpand", "nolist",   "org",        "page",      "pagesel",   "pageselw",
    "processor",  "radix",    "res",      "set",        "space",     "stitle",    "subtitl",
    "subtitle",   "title",    "udata",    "udata_acs",  "udata_ovr", "udata_shr", "upper",
    "variable",   "while"};

constexpr std::string_view kHeaderSymbols[] = {"A",
                                               "ACCESS",
                                               "ADCS0",
                                               "ADCS1",
                                               "ADCS2",
                                               "ADIE",
                                               "ADIF",
                                               "ADIP",
                                               "ADON",
                                               "ANSELA",
                                               "BANKED",
                                               "BORCON",
                                               "BORRDY",
                                               "BSR",
                                               "BSR0",
                                               "BSR1",
                                               "BSR2",
                                               "BSR3",
                                               "BSR4",
                                               "BSR_SHAD",
                                               "C",
                                               "DC",
                                               "DONE",
                                               "F",
                                               "FAST",
                                               "FREE",
                                               "FSR",
                                               "FSR0",
                                               "FSR0H",
                                               "FSR0H_SHAD",
                                               "FSR0L",
                                               "FSR0L_SHAD",
                                               "FSR1",
                                               "FSR1H",
                                               "FSR1H_SHAD",
                                               "FSR1L",
                                               "FSR1L_SHAD",
                                               "FSR2",
                                               "FSR2H",
                                               "FSR2L",
                                               "FVRCON",
                                               "FVREN",
                                               "FVRRDY",
                                               "GIE",
                                               "GIEH",
                                               "GIEL",
                                               "INDF",
                                               "INDF0",
                                               "INDF1",
                                               "INDF2",
                                               "INT0E",
                                               "INT0F",
                                               "INT0IE",
                                               "INT0IF",
                                               "INTCON",
                                               "INTCON2",
                                               "INTE",
                                               "INTEDG",
                                               "INTEDG0",
                                               "INTF",
                                               "IOCIE",
                                               "IOCIF",
                                               "IPEN",
                                               "IPR1",
                                               "IPR2",
                                               "IRP",
                                               "LATA",
                                               "LATA4",
                                               "LATB",
                                               "LWLO",
                                               "N",
                                               "NOT_BOR",
                                               "NOT_PD",
                                               "NOT_POR",
                                               "NOT_RI",
                                               "NOT_RMCLR",
                                               "NOT_TO",
                                               "OPTION_REG",
                                               "OSCCON",
                                               "OV",
                                               "PCL",
                                               "PCLATH",
                                               "PCLATH_SHAD",
                                               "PCLATU",
                                               "PD",
                                               "PEIE",
                                               "PIE1",
                                               "PIE2",
                                               "PIR1",
                                               "PIR2",
                                               "PLUSW0",
                                               "PLUSW1",
                                               "PLUSW2",
                                               "POR",
                                               "PORTA",
                                               "PORTB",
                                               "POSTDEC0",
                                               "POSTDEC1",
                                               "POSTDEC2",
                                               "POSTINC0",
                                               "POSTINC1",
                                               "POSTINC2",
                                               "PREINC0",
                                               "PREINC1",
                                               "PREINC2",
                                               "PRODH",
                                               "PRODL",
                                               "PS0",
                                               "PS1",
                                               "PS2",
                                               "PSA",
                                               "RA0",
                                               "RA1",
                                               "RA3",
                                               "RA4",
                                               "RA5",
                                               "RB4",
                                               "RB5",
                                               "RB6",
                                               "RB7",
                                               "RCON",
                                               "RD",
                                               "RI",
                                               "RP0",
                                               "RP1",
                                               "SBOREN",
                                               "STATUS",
                                               "STATUS_SHAD",
                                               "STKFUL",
                                               "STKOVF",
                                               "STKPTR",
                                               "STKUNF",
                                               "SWDTEN",
                                               "T0CON",
                                               "T0CS",
                                               "T0IE",
                                               "T0IF",
                                               "T0PS0",
                                               "T0PS1",
                                               "T0PS2",
                                               "T0SE",
                                               "T1CON",
                                               "TABLAT",
                                               "TBLPTRH",
                                               "TBLPTRL",
                                               "TBLPTRU",
                                               "TMR0",
                                               "TMR0H",
                                               "TMR0IE",
                                               "TMR0IF",
                                               "TMR0IP",
                                               "TMR0L",
                                               "TMR0ON",
                                               "TMR1IE",
                                               "TMR1IF",
                                               "TMR1IP",
                                               "TO",
                                               "TOSH",
                                               "TOSL",
                                               "TOSU",
                                               "TRISA",
                                               "TRISA4",
                                               "TRISA5",
                                               "TRISB",
                                               "W",
                                               "WDTPS0",
                                               "WDTPS1",
                                               "WDTPS2",
                                               "WDTPS3",
                                               "WDTPS4",
                                               "WR",
                                               "WREG",
                                               "WREG_SHAD",
                                               "WREN",
                                               "WRERR",
                                               "Z",
                                               "_BOREN_OFF",
                                               "_BOREN_ON",
                                               "_CLKOUTEN_OFF",
                                               "_CLKOUTEN_ON",
                                               "_CONFIG1",
                                               "_CONFIG2",
                                               "_CP_OFF",
                                               "_CP_ON",
                                               "_DEVID1",
                                               "_DEVID2",
                                               "_IDLOC0",
                                               "_IDLOC1",
                                               "_IDLOC2",
                                               "_IDLOC3",
                                               "_LVP_OFF",
                                               "_LVP_ON",
                                               "_MCLRE_OFF",
                                               "_MCLRE_ON",
                                               "_PWRTE_OFF",
                                               "_PWRTE_ON",
                                               "_STVREN_OFF",
                                               "_STVREN_ON",
                                               "_WDTE_OFF",
                                               "_WDTE_ON",
                                               "_WDTE_SWDTEN",
                                               "_WRT_ALL",
                                               "_WRT_BOOT",
                                               "_WRT_HALF",
                                               "_WRT_OFF"};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace

std::span<const std::string_view> ReservedWords(ReservedKind kind) {
    switch (kind) {
        case Instruction:
            return kInstructions;
        case PseudoInstruction:
            return kPseudoInstructions;
        case Directive:
            return kDirectives;
        case HeaderSymbol:
            return kHeaderSymbols;
    }
    return {};
}

std::optional<ReservedKind> ReservedKindOf(std::string_view name) {
    for (const ReservedKind kind : kReservedKinds) {
        const std::span<const std::string_view> words = ReservedWords(kind);
        const bool found = std::any_of(words.begin(), words.end(), [&](std::string_view word) {
            return kind == HeaderSymbol ? word == name : SameIgnoringCase(word, name);
        });
        if (found) {
            return kind;
        }
    }
    return std::nullopt;
}

std::string_view ReservedReason(ReservedKind kind) {
    switch (kind) {
        case Instruction:
            return "a PIC instruction, which gpasm does not take as a label";
        case PseudoInstruction:
            return "one of gpasm's pseudo-instructions, which it does not take as a label";
        case Directive:
            return "a gpasm directive, which it does not take as a label";
        case HeaderSymbol:
            return "a symbol that the parts' header files define (a register, a bit or an "
                   "operand), so gpasm would find it defined twice";
    }
    return "";
}

}  // namespace tardimancer::listing
