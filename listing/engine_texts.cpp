#include "listing/engine_texts.h"

namespace tardimancer::listing::engine_text {
namespace {

std::string N(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace

std::string EngineTitle() {
    return "Lazo compartido de las demoras de este archivo";
}
std::string ShortFormula(int base, int pass, int last_step) {
    return "Corta: W = L (1..256, .0 = 256), entrada C0..C" + N(last_step) +
           " (r pasos): ciclos = " + N(base) + " + r + " + N(pass) + " L";
}
std::string LongFormula(int base, int pass, int wrap, int last_step) {
    return "Larga: lo = L, hi = H (1..256, .0 = 256), entrada L0..L" + N(last_step) +
           " (r pasos): ciclos = " + N(base) + " + r + " + N(pass) + " L + " + N(wrap) +
           " (H - 1)";
}
std::string FormulaScope() {
    return "Ciclos desde el call hasta despues del return, ambos incluidos";
}
std::string EngineSize(int words, int registers) {
    return "- El lazo: " + N(words) + " palabras, " + N(registers) + " registros";
}
std::string WatchdogOnWrap(int wrap) {
    return "- Borra el watchdog (clrwdt) cada vez que el contador lo llega a 0: al menos cada " + N(wrap) +
           " ciclos";
}
std::string WatchdogNops() {
    return "- No borra el watchdog: nop en lugar de clrwdt (mismos ciclos)";
}

std::string ShortChainStep() {
    return "1 lo = W (corta)";
}
std::string HighIsOne() {
    return "1 hi = 1";
}
std::string LongChainStep() {
    return "1 hi = W";
}
std::string LowDown() {
    return "1 + (1) lo llego a 0  ?";
}
std::string LowNotZero() {
    return "2 no";
}
std::string LowWrapped() {
    return "1 si: clear watchdog";
}
std::string HighDown() {
    return "1 + (1) hi llego a 0  ?";
}
std::string BackToLoop() {
    return "2 no, loop";
}
std::string Done() {
    return "Fin.";
}

std::string LowCount(int count) {
    return "1 pasadas de lo: " + N(count);
}
std::string HighCount(int count) {
    return "1 vueltas de hi: " + N(count);
}
std::string StoreLow() {
    return "1 |";
}
std::string IntoLoop(int steps) {
    return "2 al lazo compartido, " + N(steps) + " pasos";
}
std::string RunsEngine(std::string_view loop_label) {
    return "- Corre el lazo compartido " + std::string(loop_label) + " (al final del archivo)";
}
std::string CallWords(int words) {
    return "- " + N(words) + " palabras propias";
}

std::string UnitTitle(std::int32_t unit) {
    return "Delay W x " + N(unit) + " ciclos (W = 1..255; W = 0: 256)";
}
std::string UnitContract(std::int32_t unit, std::string_view call) {
    return "- Desde un movlw n (o movf x,w) justo antes del " + std::string(call) +
           " hasta la instruccion que le sigue: exactamente n x " + N(unit) +
           " ciclos, para todo n de 1 a 256 (W = 0: 256)";
}
std::string UnitSize(int words, int registers) {
    return "- " + N(words) + " palabras, " + N(registers) + " registros";
}
std::string StoreCount() {
    return "1 W = unidades (0 = 256)";
}
std::string SkipFirstPad() {
    return "2 la primera unidad salta el relleno";
}
std::string PadStart() {
    return "relleno de cada unidad despues de la primera";
}
std::string BodyStart() {
    return "cuerpo de cada unidad";
}
std::string CountDown() {
    return "1 + (1) ultima unidad  ?";
}
std::string NextUnit() {
    return "2 no, otra unidad";
}
std::string UsageLoad() {
    return "; W = unidades";
}
std::string UsageCall(std::int32_t unit, std::string_view call, std::string_view ret) {
    return "; W x " + N(unit) + " ciclos (incluyen  movlw+" + std::string(call) + "+" +
           std::string(ret) + ")";
}

}  // namespace tardimancer::listing::engine_text
