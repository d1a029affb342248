#include "listing/part_table.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace tardimancer::listing {
namespace {

// The facts come from gputils' linker scripts (RAM ranges, program memory), checked against
// the data sheets where a script leaves a fact out, and every row is held to gpasm and, where
// gpsim simulates the part, to gpsim in the proof tests.
// BEGIN ROWS written by scripts/part_rows.py
// clang-format off
constexpr RamRange k10f200Gpr[] = {
    {0x10, 0x1F},
};
constexpr RamRange k10f202Gpr[] = {
    {0x08, 0x1F},
};
constexpr RamRange k10f222Gpr[] = {
    {0x09, 0x1F},
};
constexpr RamRange k12c508Gpr[] = {
    {0x07, 0x1F},
};
constexpr RamRange k12c509Gpr[] = {
    {0x07, 0x1F}, {0x30, 0x3F},
};
constexpr RamRange k12f510Gpr[] = {
    {0x0A, 0x1F}, {0x30, 0x3F},
};
constexpr RamRange k16f57Gpr[] = {
    {0x08, 0x1F}, {0x30, 0x3F}, {0x50, 0x5F}, {0x70, 0x7F},
};
constexpr RamRange k16f59Gpr[] = {
    {0x0A, 0x1F}, {0x30, 0x3F}, {0x50, 0x5F}, {0x70, 0x7F}, {0x90, 0x9F}, {0xB0, 0xBF},
    {0xD0, 0xDF}, {0xF0, 0xFF},
};
constexpr RamRange k16f526Gpr[] = {
    {0x0D, 0x1F}, {0x30, 0x3F}, {0x50, 0x5F}, {0x70, 0x7F},
};
constexpr RamRange k10f320Gpr[] = {
    {0x40, 0x7F},
};
constexpr RamRange k12f617Gpr[] = {
    {0x20, 0x7F}, {0xA0, 0xBF},
};
constexpr RamRange k12f629Gpr[] = {
    {0x20, 0x5F},
};
constexpr RamRange k16c61Gpr[] = {
    {0x0C, 0x2F},
};
constexpr RamRange k16c63Gpr[] = {
    {0x20, 0x7F}, {0xA0, 0xFF},
};
constexpr RamRange k16cr84Gpr[] = {
    {0x0C, 0x4F},
};
constexpr RamRange k16f87Gpr[] = {
    {0x20, 0x7F}, {0xA0, 0xEF}, {0x110, 0x16F}, {0x190, 0x1EF},
};
constexpr RamRange k16f627Gpr[] = {
    {0x20, 0x7F}, {0xA0, 0xEF}, {0x120, 0x14F},
};
constexpr RamRange k16f648aGpr[] = {
    {0x20, 0x7F}, {0xA0, 0xEF}, {0x120, 0x16F},
};
constexpr RamRange k16f723aGpr[] = {
    {0x20, 0x7F}, {0xA0, 0xEF}, {0x120, 0x12F},
};
constexpr RamRange k16f916Gpr[] = {
    {0x20, 0x7F}, {0xA0, 0xEF}, {0x120, 0x16F}, {0x190, 0x1EF},
};
constexpr RamRange k16f946Gpr[] = {
    {0x20, 0x7F}, {0xA0, 0xEF}, {0x120, 0x16F}, {0x1A0, 0x1EF},
};
constexpr RamRange k12f1501Gpr[] = {
    {0x20, 0x4F}, {0x70, 0x7F},
};
constexpr RamRange k16f1454Gpr[] = {
    {0x20, 0x7F}, {0xA0, 0xEF}, {0x120, 0x16F}, {0x1A0, 0x1EF}, {0x220, 0x26F}, {0x2A0, 0x2EF},
    {0x320, 0x36F}, {0x3A0, 0x3EF}, {0x420, 0x46F}, {0x4A0, 0x4EF}, {0x520, 0x56F}, {0x5A0, 0x5EF},
    {0x620, 0x64F},
};
constexpr RamRange k16f1509Gpr[] = {
    {0x20, 0x7F}, {0xA0, 0xEF}, {0x120, 0x16F}, {0x1A0, 0x1EF}, {0x220, 0x26F}, {0x2A0, 0x2EF},
    {0x320, 0x32F},
};
constexpr RamRange k16f1526Gpr[] = {
    {0x20, 0x7F}, {0xA0, 0xEF}, {0x120, 0x16F}, {0x1A0, 0x1EF}, {0x220, 0x26F}, {0x2A0, 0x2EF},
    {0x320, 0x36F}, {0x3A0, 0x3EF}, {0x420, 0x46F}, {0x4A0, 0x4BF},
};
constexpr RamRange k16f1719Gpr[] = {
    {0x20, 0x7F}, {0xA0, 0xEF}, {0x120, 0x16F}, {0x1A0, 0x1EF}, {0x220, 0x26F}, {0x2A0, 0x2EF},
    {0x320, 0x36F}, {0x3A0, 0x3EF}, {0x420, 0x46F}, {0x4A0, 0x4EF}, {0x520, 0x56F}, {0x5A0, 0x5EF},
    {0x620, 0x66F}, {0x6A0, 0x6EF}, {0x720, 0x76F}, {0x7A0, 0x7EF}, {0x820, 0x86F}, {0x8A0, 0x8EF},
    {0x920, 0x96F}, {0x9A0, 0x9EF}, {0xA20, 0xA6F}, {0xAA0, 0xAEF}, {0xB20, 0xB6F}, {0xBA0, 0xBEF},
    {0xC20, 0xC6F}, {0xCA0, 0xCBF},
};
constexpr RamRange k16f1827Gpr[] = {
    {0x20, 0x7F}, {0xA0, 0xEF}, {0x120, 0x16F}, {0x1A0, 0x1EF}, {0x220, 0x24F},
};
constexpr RamRange k18c242Gpr[] = {
    {0x00, 0x1FF},
};
constexpr RamRange k18c252Gpr[] = {
    {0x00, 0x5FF},
};
constexpr RamRange k18f13k22Gpr[] = {
    {0x00, 0xFF},
};
constexpr RamRange k18f13k50Gpr[] = {
    {0x00, 0xFF}, {0x200, 0x2FF},
};
constexpr RamRange k18f14k50Gpr[] = {
    {0x00, 0x2FF},
};
constexpr RamRange k18f24k50Gpr[] = {
    {0x00, 0x7FF},
};
constexpr RamRange k18f25k80Gpr[] = {
    {0x00, 0xE40},
};
constexpr RamRange k18f26j50Gpr[] = {
    {0x00, 0xEBF},
};
constexpr RamRange k18f26k22Gpr[] = {
    {0x00, 0xF37},
};
constexpr RamRange k18f27j53Gpr[] = {
    {0x00, 0xEAF},
};
constexpr RamRange k18f2525Gpr[] = {
    {0x00, 0xF7F},
};
constexpr RamRange k18f2685Gpr[] = {
    {0x00, 0xCFF},
};
constexpr RamRange k18f8722Gpr[] = {
    {0x00, 0xF5F},
};

// name, family, gpr, shared, access,
//  bank size, banks, page words, program words, gpasm name, gpsim simulates
constexpr PartFacts kParts[] = {
    {"PIC10F200", Family::Baseline, k10f200Gpr, RamRange{0x10, 0x1F}, std::nullopt,
     0x20, 1, 512, 256, "p10f200", true},
    {"PIC10F202", Family::Baseline, k10f202Gpr, RamRange{0x08, 0x1F}, std::nullopt,
     0x20, 1, 512, 512, "p10f202", true},
    {"PIC10F204", Family::Baseline, k10f200Gpr, RamRange{0x10, 0x1F}, std::nullopt,
     0x20, 1, 512, 256, "p10f204", true},
    {"PIC10F206", Family::Baseline, k10f202Gpr, RamRange{0x08, 0x1F}, std::nullopt,
     0x20, 1, 512, 512, "p10f206", false},
    {"PIC10F220", Family::Baseline, k10f200Gpr, RamRange{0x10, 0x1F}, std::nullopt,
     0x20, 1, 512, 256, "p10f220", true},
    {"PIC10F222", Family::Baseline, k10f222Gpr, RamRange{0x09, 0x1F}, std::nullopt,
     0x20, 1, 512, 512, "p10f222", true},
    {"PIC12C508", Family::Baseline, k12c508Gpr, RamRange{0x07, 0x1F}, std::nullopt,
     0x20, 1, 512, 512, "p12c508", true},
    {"PIC12C509", Family::Baseline, k12c509Gpr, RamRange{0x07, 0x0F}, std::nullopt,
     0x20, 2, 512, 1024, "p12c509", true},
    {"PIC12CE518", Family::Baseline, k12c508Gpr, RamRange{0x07, 0x1F}, std::nullopt,
     0x20, 1, 512, 512, "p12ce518", true},
    {"PIC12CE519", Family::Baseline, k12c509Gpr, RamRange{0x07, 0x0F}, std::nullopt,
     0x20, 2, 512, 1024, "p12ce519", true},
    {"PIC12F508", Family::Baseline, k12c508Gpr, RamRange{0x07, 0x1F}, std::nullopt,
     0x20, 1, 512, 512, "p12f508", true},
    {"PIC12F509", Family::Baseline, k12c509Gpr, RamRange{0x07, 0x0F}, std::nullopt,
     0x20, 2, 512, 1024, "p12f509", true},
    {"PIC12F510", Family::Baseline, k12f510Gpr, RamRange{0x0A, 0x0F}, std::nullopt,
     0x20, 2, 512, 1024, "p12f510", true},
    {"PIC12F519", Family::Baseline, k12c509Gpr, RamRange{0x07, 0x0F}, std::nullopt,
     0x20, 2, 512, 1024, "p12f519", false},
    {"PIC16C54", Family::Baseline, k12c508Gpr, RamRange{0x07, 0x1F}, std::nullopt,
     0x20, 1, 512, 512, "p16c54", true},
    {"PIC16C55", Family::Baseline, k10f202Gpr, RamRange{0x08, 0x1F}, std::nullopt,
     0x20, 1, 512, 512, "p16c55", true},
    {"PIC16C56", Family::Baseline, k12c508Gpr, RamRange{0x07, 0x1F}, std::nullopt,
     0x20, 1, 512, 1024, "p16c56", true},
    {"PIC16F54", Family::Baseline, k12c508Gpr, RamRange{0x07, 0x1F}, std::nullopt,
     0x20, 1, 512, 512, "p16f54", false},
    {"PIC16F57", Family::Baseline, k16f57Gpr, RamRange{0x08, 0x0F}, std::nullopt,
     0x20, 4, 512, 2048, "p16f57", false},
    {"PIC16F59", Family::Baseline, k16f59Gpr, RamRange{0x0A, 0x0F}, std::nullopt,
     0x20, 8, 512, 2048, "p16f59", false},
    {"PIC16F505", Family::Baseline, k16f57Gpr, RamRange{0x08, 0x0F}, std::nullopt,
     0x20, 4, 512, 1024, "p16f505", true},
    {"PIC16F526", Family::Baseline, k16f526Gpr, RamRange{0x0D, 0x0F}, std::nullopt,
     0x20, 4, 512, 1024, "p16f526", false},
    {"PIC10F320", Family::Midrange, k10f320Gpr, RamRange{0x40, 0x7F}, std::nullopt,
     0x80, 1, 2048, 256, "p10f320", true},
    {"PIC10F322", Family::Midrange, k10f320Gpr, RamRange{0x40, 0x7F}, std::nullopt,
     0x80, 1, 2048, 512, "p10f322", true},
    {"PIC10LF320", Family::Midrange, k10f320Gpr, RamRange{0x40, 0x7F}, std::nullopt,
     0x80, 1, 2048, 256, "p10lf320", true},
    {"PIC10LF322", Family::Midrange, k10f320Gpr, RamRange{0x40, 0x7F}, std::nullopt,
     0x80, 1, 2048, 512, "p10lf322", true},
    {"PIC12F615", Family::Midrange, k10f320Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 2, 2048, 1024, "p12f615", false},
    {"PIC12F617", Family::Midrange, k12f617Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 2, 2048, 2048, "p12f617", false},
    {"PIC12F629", Family::Midrange, k12f629Gpr, RamRange{0x20, 0x5F}, std::nullopt,
     0x80, 2, 2048, 1024, "p12f629", true},
    {"PIC12F675", Family::Midrange, k12f629Gpr, RamRange{0x20, 0x5F}, std::nullopt,
     0x80, 2, 2048, 1024, "p12f675", true},
    {"PIC12F683", Family::Midrange, k12f617Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 2, 2048, 2048, "p12f683", true},
    {"PIC16C61", Family::Midrange, k16c61Gpr, RamRange{0x0C, 0x2F}, std::nullopt,
     0x80, 2, 2048, 1024, "p16c61", true},
    {"PIC16C62", Family::Midrange, k12f617Gpr, std::nullopt, std::nullopt,
     0x80, 2, 2048, 2048, "p16c62", true},
    {"PIC16C62A", Family::Midrange, k12f617Gpr, std::nullopt, std::nullopt,
     0x80, 2, 2048, 2048, "p16c62a", true},
    {"PIC16C63", Family::Midrange, k16c63Gpr, std::nullopt, std::nullopt,
     0x80, 2, 2048, 4096, "p16c63", true},
    {"PIC16C64", Family::Midrange, k12f617Gpr, std::nullopt, std::nullopt,
     0x80, 2, 2048, 2048, "p16c64", true},
    {"PIC16C65", Family::Midrange, k16c63Gpr, std::nullopt, std::nullopt,
     0x80, 2, 2048, 4096, "p16c65", true},
    {"PIC16C65A", Family::Midrange, k16c63Gpr, std::nullopt, std::nullopt,
     0x80, 2, 2048, 4096, "p16c65a", true},
    {"PIC16C71", Family::Midrange, k16c61Gpr, RamRange{0x0C, 0x2F}, std::nullopt,
     0x80, 2, 2048, 1024, "p16c71", true},
    {"PIC16C72", Family::Midrange, k12f617Gpr, std::nullopt, std::nullopt,
     0x80, 2, 2048, 2048, "p16c72", true},
    {"PIC16C73", Family::Midrange, k16c63Gpr, std::nullopt, std::nullopt,
     0x80, 2, 2048, 4096, "p16c73", true},
    {"PIC16C74", Family::Midrange, k16c63Gpr, std::nullopt, std::nullopt,
     0x80, 2, 2048, 4096, "p16c74", true},
    {"PIC16C84", Family::Midrange, k16c61Gpr, RamRange{0x0C, 0x2F}, std::nullopt,
     0x80, 2, 2048, 1024, "p16c84", true},
    {"PIC16C712", Family::Midrange, k12f617Gpr, std::nullopt, std::nullopt,
     0x80, 2, 2048, 1024, "p16c712", true},
    {"PIC16C716", Family::Midrange, k12f617Gpr, std::nullopt, std::nullopt,
     0x80, 2, 2048, 2048, "p16c716", true},
    {"PIC16CR62", Family::Midrange, k12f617Gpr, std::nullopt, std::nullopt,
     0x80, 2, 2048, 2048, "p16cr62", true},
    {"PIC16CR83", Family::Midrange, k16c61Gpr, RamRange{0x0C, 0x2F}, std::nullopt,
     0x80, 2, 2048, 512, "p16cr83", false},
    {"PIC16CR84", Family::Midrange, k16cr84Gpr, RamRange{0x0C, 0x4F}, std::nullopt,
     0x80, 2, 2048, 1024, "p16cr84", false},
    {"PIC16F73", Family::Midrange, k16c63Gpr, std::nullopt, std::nullopt,
     0x80, 4, 2048, 4096, "p16f73", true},
    {"PIC16F74", Family::Midrange, k16c63Gpr, std::nullopt, std::nullopt,
     0x80, 4, 2048, 4096, "p16f74", true},
    {"PIC16F83", Family::Midrange, k16c61Gpr, RamRange{0x0C, 0x2F}, std::nullopt,
     0x80, 2, 2048, 512, "p16f83", true},
    {"PIC16F84", Family::Midrange, k16cr84Gpr, RamRange{0x0C, 0x4F}, std::nullopt,
     0x80, 2, 2048, 1024, "p16f84", true},
    {"PIC16F84A", Family::Midrange, k16cr84Gpr, RamRange{0x0C, 0x4F}, std::nullopt,
     0x80, 2, 2048, 1024, "p16f84a", false},
    {"PIC16F87", Family::Midrange, k16f87Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 4096, "p16f87", true},
    {"PIC16F88", Family::Midrange, k16f87Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 4096, "p16f88", true},
    {"PIC16F616", Family::Midrange, k12f617Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 2, 2048, 2048, "p16f616", false},
    {"PIC16F627", Family::Midrange, k16f627Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 1024, "p16f627", true},
    {"PIC16F627A", Family::Midrange, k16f627Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 1024, "p16f627a", true},
    {"PIC16F628", Family::Midrange, k16f627Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 2048, "p16f628", true},
    {"PIC16F628A", Family::Midrange, k16f627Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 2048, "p16f628a", true},
    {"PIC16F630", Family::Midrange, k12f629Gpr, RamRange{0x20, 0x5F}, std::nullopt,
     0x80, 2, 2048, 1024, "p16f630", true},
    {"PIC16F631", Family::Midrange, k10f320Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 1024, "p16f631", true},
    {"PIC16F648A", Family::Midrange, k16f648aGpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 4096, "p16f648a", true},
    {"PIC16F676", Family::Midrange, k12f629Gpr, RamRange{0x20, 0x5F}, std::nullopt,
     0x80, 2, 2048, 1024, "p16f676", true},
    {"PIC16F677", Family::Midrange, k12f617Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 2048, "p16f677", true},
    {"PIC16F684", Family::Midrange, k12f617Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 2, 2048, 2048, "p16f684", true},
    {"PIC16F685", Family::Midrange, k16f648aGpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 4096, "p16f685", true},
    {"PIC16F687", Family::Midrange, k12f617Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 2048, "p16f687", true},
    {"PIC16F689", Family::Midrange, k16f648aGpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 4096, "p16f689", true},
    {"PIC16F690", Family::Midrange, k16f648aGpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 4096, "p16f690", true},
    {"PIC16F716", Family::Midrange, k12f617Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 2, 2048, 2048, "p16f716", true},
    {"PIC16F722A", Family::Midrange, k12f617Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 2048, "p16f722a", false},
    {"PIC16F723A", Family::Midrange, k16f723aGpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 4096, "p16f723a", false},
    {"PIC16F724", Family::Midrange, k16f723aGpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 4096, "p16f724", false},
    {"PIC16F726", Family::Midrange, k16f87Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 8192, "p16f726", false},
    {"PIC16F727", Family::Midrange, k16f87Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 8192, "p16f727", false},
    {"PIC16F818", Family::Midrange, k12f617Gpr, RamRange{0x40, 0x7F}, std::nullopt,
     0x80, 4, 2048, 1024, "p16f818", true},
    {"PIC16F819", Family::Midrange, k16f648aGpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 2048, "p16f819", true},
    {"PIC16F871", Family::Midrange, k12f617Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 2048, "p16f871", true},
    {"PIC16F873", Family::Midrange, k16c63Gpr, std::nullopt, std::nullopt,
     0x80, 4, 2048, 4096, "p16f873", true},
    {"PIC16F873A", Family::Midrange, k16c63Gpr, std::nullopt, std::nullopt,
     0x80, 4, 2048, 4096, "p16f873a", true},
    {"PIC16F874", Family::Midrange, k16c63Gpr, std::nullopt, std::nullopt,
     0x80, 4, 2048, 4096, "p16f874", true},
    {"PIC16F874A", Family::Midrange, k16c63Gpr, std::nullopt, std::nullopt,
     0x80, 4, 2048, 4096, "p16f874a", true},
    {"PIC16F876", Family::Midrange, k16f87Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 8192, "p16f876", true},
    {"PIC16F876A", Family::Midrange, k16f87Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 8192, "p16f876a", true},
    {"PIC16F877", Family::Midrange, k16f87Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 8192, "p16f877", true},
    {"PIC16F877A", Family::Midrange, k16f87Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 8192, "p16f877a", true},
    {"PIC16F882", Family::Midrange, k12f617Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 2048, "p16f882", true},
    {"PIC16F883", Family::Midrange, k16f648aGpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 4096, "p16f883", true},
    {"PIC16F884", Family::Midrange, k16f648aGpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 4096, "p16f884", true},
    {"PIC16F886", Family::Midrange, k16f87Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 8192, "p16f886", true},
    {"PIC16F887", Family::Midrange, k16f87Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 8192, "p16f887", true},
    {"PIC16F913", Family::Midrange, k16f648aGpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 4096, "p16f913", true},
    {"PIC16F914", Family::Midrange, k16f648aGpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 4096, "p16f914", true},
    {"PIC16F916", Family::Midrange, k16f916Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 8192, "p16f916", true},
    {"PIC16F917", Family::Midrange, k16f916Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 8192, "p16f917", true},
    {"PIC16F946", Family::Midrange, k16f946Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 4, 2048, 8192, "p16f946", false},
    {"PIC12F1501", Family::Enhanced, k12f1501Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 1024, "p12f1501", false},
    {"PIC12F1571", Family::Enhanced, k12f617Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 1024, "p12f1571", false},
    {"PIC12F1572", Family::Enhanced, k16f648aGpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 2048, "p12f1572", false},
    {"PIC12F1822", Family::Enhanced, k12f617Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 2048, "p12f1822", true},
    {"PIC12F1840", Family::Enhanced, k16f648aGpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 4096, "p12f1840", true},
    {"PIC12LF1822", Family::Enhanced, k12f617Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 2048, "p12lf1822", true},
    {"PIC12LF1840", Family::Enhanced, k16f648aGpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 4096, "p12lf1840", true},
    {"PIC16F1454", Family::Enhanced, k16f1454Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 8192, "p16f1454", false},
    {"PIC16F1455", Family::Enhanced, k16f1454Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 8192, "p16f1455", false},
    {"PIC16F1459", Family::Enhanced, k16f1454Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 8192, "p16f1459", false},
    {"PIC16F1503", Family::Enhanced, k12f617Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 2048, "p16f1503", true},
    {"PIC16F1508", Family::Enhanced, k16f648aGpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 4096, "p16f1508", false},
    {"PIC16F1509", Family::Enhanced, k16f1509Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 8192, "p16f1509", false},
    {"PIC16F1516", Family::Enhanced, k16f1509Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 8192, "p16f1516", false},
    {"PIC16F1517", Family::Enhanced, k16f1509Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 8192, "p16f1517", false},
    {"PIC16F1518", Family::Enhanced, k16f1454Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 16384, "p16f1518", false},
    {"PIC16F1519", Family::Enhanced, k16f1454Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 16384, "p16f1519", false},
    {"PIC16F1526", Family::Enhanced, k16f1526Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 8192, "p16f1526", false},
    {"PIC16F1619", Family::Enhanced, k16f1454Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 8192, "p16f1619", false},
    {"PIC16F1704", Family::Enhanced, k16f1509Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 4096, "p16f1704", false},
    {"PIC16F1705", Family::Enhanced, k16f1454Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 8192, "p16f1705", true},
    {"PIC16F1708", Family::Enhanced, k16f1509Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 4096, "p16f1708", false},
    {"PIC16F1709", Family::Enhanced, k16f1454Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 8192, "p16f1709", true},
    {"PIC16F1713", Family::Enhanced, k16f1509Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 4096, "p16f1713", false},
    {"PIC16F1716", Family::Enhanced, k16f1454Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 8192, "p16f1716", false},
    {"PIC16F1719", Family::Enhanced, k16f1719Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 16384, "p16f1719", false},
    {"PIC16F1788", Family::Enhanced, k16f1719Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 16384, "p16f1788", true},
    {"PIC16F1823", Family::Enhanced, k12f617Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 2048, "p16f1823", true},
    {"PIC16F1824", Family::Enhanced, k16f648aGpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 4096, "p16f1824", false},
    {"PIC16F1825", Family::Enhanced, k16f1454Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 8192, "p16f1825", true},
    {"PIC16F1826", Family::Enhanced, k16f648aGpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 2048, "p16f1826", false},
    {"PIC16F1827", Family::Enhanced, k16f1827Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 4096, "p16f1827", false},
    {"PIC16F1828", Family::Enhanced, k16f648aGpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 4096, "p16f1828", false},
    {"PIC16F1829", Family::Enhanced, k16f1454Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 8192, "p16f1829", false},
    {"PIC16F1847", Family::Enhanced, k16f1454Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 8192, "p16f1847", false},
    {"PIC16F1933", Family::Enhanced, k16f648aGpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 4096, "p16f1933", false},
    {"PIC16F1934", Family::Enhanced, k16f648aGpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 4096, "p16f1934", false},
    {"PIC16F1936", Family::Enhanced, k16f1509Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 8192, "p16f1936", false},
    {"PIC16F1937", Family::Enhanced, k16f1509Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 8192, "p16f1937", false},
    {"PIC16F1938", Family::Enhanced, k16f1454Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 16384, "p16f1938", false},
    {"PIC16F1939", Family::Enhanced, k16f1454Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 16384, "p16f1939", false},
    {"PIC16F1947", Family::Enhanced, k16f1454Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 16384, "p16f1947", false},
    {"PIC16LF1503", Family::Enhanced, k12f617Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 2048, "p16lf1503", true},
    {"PIC16LF1705", Family::Enhanced, k16f1454Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 8192, "p16lf1705", true},
    {"PIC16LF1709", Family::Enhanced, k16f1454Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 8192, "p16lf1709", true},
    {"PIC16LF1788", Family::Enhanced, k16f1719Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 16384, "p16lf1788", true},
    {"PIC16LF1823", Family::Enhanced, k12f617Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 2048, "p16lf1823", true},
    {"PIC16LF1825", Family::Enhanced, k16f1454Gpr, RamRange{0x70, 0x7F}, std::nullopt,
     0x80, 32, 2048, 8192, "p16lf1825", true},
    {"PIC18C242", Family::Pic18, k18c242Gpr, std::nullopt, RamRange{0x00, 0x7F},
     0x100, 16, 0, 8192, "p18c242", true},
    {"PIC18C252", Family::Pic18, k18c252Gpr, std::nullopt, RamRange{0x00, 0x7F},
     0x100, 16, 0, 16384, "p18c252", true},
    {"PIC18C442", Family::Pic18, k18c242Gpr, std::nullopt, RamRange{0x00, 0x7F},
     0x100, 16, 0, 8192, "p18c442", true},
    {"PIC18C452", Family::Pic18, k18c252Gpr, std::nullopt, RamRange{0x00, 0x7F},
     0x100, 16, 0, 16384, "p18c452", true},
    {"PIC18F13K22", Family::Pic18, k18f13k22Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 4096, "p18f13k22", false},
    {"PIC18F13K50", Family::Pic18, k18f13k50Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 4096, "p18f13k50", false},
    {"PIC18F14K22", Family::Pic18, k18c242Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 8192, "p18f14k22", true},
    {"PIC18F14K50", Family::Pic18, k18f14k50Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 8192, "p18f14k50", false},
    {"PIC18F23K22", Family::Pic18, k18c242Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 4096, "p18f23k22", false},
    {"PIC18F24K22", Family::Pic18, k18f14k50Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 8192, "p18f24k22", false},
    {"PIC18F24K50", Family::Pic18, k18f24k50Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 8192, "p18f24k50", false},
    {"PIC18F25K22", Family::Pic18, k18c252Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 16384, "p18f25k22", false},
    {"PIC18F25K50", Family::Pic18, k18f24k50Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 16384, "p18f25k50", false},
    {"PIC18F25K80", Family::Pic18, k18f25k80Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 16384, "p18f25k80", false},
    {"PIC18F26J50", Family::Pic18, k18f26j50Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 32768, "p18f26j50", false},
    {"PIC18F26K22", Family::Pic18, k18f26k22Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 32768, "p18f26k22", true},
    {"PIC18F26K80", Family::Pic18, k18f25k80Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 32768, "p18f26k80", false},
    {"PIC18F27J53", Family::Pic18, k18f27j53Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 65536, "p18f27j53", false},
    {"PIC18F43K22", Family::Pic18, k18c242Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 4096, "p18f43k22", false},
    {"PIC18F44K22", Family::Pic18, k18f14k50Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 8192, "p18f44k22", false},
    {"PIC18F45K22", Family::Pic18, k18c252Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 16384, "p18f45k22", false},
    {"PIC18F45K50", Family::Pic18, k18f24k50Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 16384, "p18f45k50", false},
    {"PIC18F45K80", Family::Pic18, k18f25k80Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 16384, "p18f45k80", false},
    {"PIC18F46J50", Family::Pic18, k18f26j50Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 32768, "p18f46j50", false},
    {"PIC18F46K22", Family::Pic18, k18f26k22Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 32768, "p18f46k22", false},
    {"PIC18F46K80", Family::Pic18, k18f25k80Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 32768, "p18f46k80", false},
    {"PIC18F47J53", Family::Pic18, k18f27j53Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 65536, "p18f47j53", false},
    {"PIC18F242", Family::Pic18, k18f14k50Gpr, std::nullopt, RamRange{0x00, 0x7F},
     0x100, 16, 0, 8192, "p18f242", true},
    {"PIC18F248", Family::Pic18, k18f14k50Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 8192, "p18f248", true},
    {"PIC18F252", Family::Pic18, k18c252Gpr, std::nullopt, RamRange{0x00, 0x7F},
     0x100, 16, 0, 16384, "p18f252", true},
    {"PIC18F258", Family::Pic18, k18c252Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 16384, "p18f258", true},
    {"PIC18F442", Family::Pic18, k18f14k50Gpr, std::nullopt, RamRange{0x00, 0x7F},
     0x100, 16, 0, 8192, "p18f442", true},
    {"PIC18F448", Family::Pic18, k18f14k50Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 8192, "p18f448", true},
    {"PIC18F452", Family::Pic18, k18c252Gpr, std::nullopt, RamRange{0x00, 0x7F},
     0x100, 16, 0, 16384, "p18f452", true},
    {"PIC18F458", Family::Pic18, k18c252Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 16384, "p18f458", true},
    {"PIC18F1220", Family::Pic18, k18f13k22Gpr, std::nullopt, RamRange{0x00, 0x7F},
     0x100, 16, 0, 2048, "p18f1220", true},
    {"PIC18F1320", Family::Pic18, k18f13k22Gpr, std::nullopt, RamRange{0x00, 0x7F},
     0x100, 16, 0, 4096, "p18f1320", true},
    {"PIC18F2221", Family::Pic18, k18c242Gpr, std::nullopt, RamRange{0x00, 0x7F},
     0x100, 16, 0, 2048, "p18f2221", true},
    {"PIC18F2321", Family::Pic18, k18c242Gpr, std::nullopt, RamRange{0x00, 0x7F},
     0x100, 16, 0, 4096, "p18f2321", true},
    {"PIC18F2420", Family::Pic18, k18f14k50Gpr, std::nullopt, RamRange{0x00, 0x7F},
     0x100, 16, 0, 8192, "p18f2420", true},
    {"PIC18F2455", Family::Pic18, k18f24k50Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 12288, "p18f2455", true},
    {"PIC18F2458", Family::Pic18, k18f24k50Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 12288, "p18f2458", false},
    {"PIC18F2520", Family::Pic18, k18c252Gpr, std::nullopt, RamRange{0x00, 0x7F},
     0x100, 16, 0, 16384, "p18f2520", true},
    {"PIC18F2525", Family::Pic18, k18f2525Gpr, std::nullopt, RamRange{0x00, 0x7F},
     0x100, 16, 0, 24576, "p18f2525", true},
    {"PIC18F2550", Family::Pic18, k18f24k50Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 16384, "p18f2550", true},
    {"PIC18F2553", Family::Pic18, k18f24k50Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 16384, "p18f2553", false},
    {"PIC18F2620", Family::Pic18, k18f2525Gpr, std::nullopt, RamRange{0x00, 0x7F},
     0x100, 16, 0, 32768, "p18f2620", true},
    {"PIC18F2685", Family::Pic18, k18f2685Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 49152, "p18f2685", false},
    {"PIC18F4221", Family::Pic18, k18c242Gpr, std::nullopt, RamRange{0x00, 0x7F},
     0x100, 16, 0, 2048, "p18f4221", true},
    {"PIC18F4321", Family::Pic18, k18c242Gpr, std::nullopt, RamRange{0x00, 0x7F},
     0x100, 16, 0, 4096, "p18f4321", true},
    {"PIC18F4420", Family::Pic18, k18f14k50Gpr, std::nullopt, RamRange{0x00, 0x7F},
     0x100, 16, 0, 8192, "p18f4420", true},
    {"PIC18F4455", Family::Pic18, k18f24k50Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 12288, "p18f4455", true},
    {"PIC18F4458", Family::Pic18, k18f24k50Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 12288, "p18f4458", false},
    {"PIC18F4520", Family::Pic18, k18c252Gpr, std::nullopt, RamRange{0x00, 0x7F},
     0x100, 16, 0, 16384, "p18f4520", true},
    {"PIC18F4550", Family::Pic18, k18f24k50Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 16384, "p18f4550", true},
    {"PIC18F4553", Family::Pic18, k18f24k50Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 16384, "p18f4553", false},
    {"PIC18F4620", Family::Pic18, k18f2525Gpr, std::nullopt, RamRange{0x00, 0x7F},
     0x100, 16, 0, 32768, "p18f4620", true},
    {"PIC18F4685", Family::Pic18, k18f2685Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 49152, "p18f4685", false},
    {"PIC18F6520", Family::Pic18, k18f24k50Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 16384, "p18f6520", true},
    {"PIC18F8722", Family::Pic18, k18f8722Gpr, std::nullopt, RamRange{0x00, 0x5F},
     0x100, 16, 0, 65536, "p18f8722", false},
};
// clang-format on
// END ROWS

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// "pic16f877a", "p16f877a", "16F877A" -> "16F877A": the number the table's names carry after
// "PIC".
std::string Bare(std::string_view name) {
    std::string bare;
    for (const char c : name) {
        bare += Upper(c);
    }
    if (bare.starts_with("PIC")) {
        bare.erase(0, 3);
    } else if (bare.starts_with("P")) {
        bare.erase(0, 1);
    }
    return bare;
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::span<const PartFacts> AllParts() {
    return kParts;
}

const PartFacts* FindPart(std::string_view name) {
    const std::string bare = Bare(name);
    for (const PartFacts& part : kParts) {
        if (part.name.substr(3) == bare) {
            return &part;
        }
    }
    return nullptr;
}

std::vector<std::string_view> NearestParts(std::string_view name, std::size_t how_many) {
    const std::string bare = Bare(name);
    std::vector<std::pair<std::size_t, std::size_t>> ranked;  // distance, index in the table
    for (std::size_t i = 0; i < std::size(kParts); ++i) {
        ranked.emplace_back(EditDistance(bare, kParts[i].name.substr(3)), i);
    }
    std::stable_sort(ranked.begin(), ranked.end());
    std::vector<std::string_view> nearest;
    for (std::size_t i = 0; i < std::min(how_many, ranked.size()); ++i) {
        nearest.push_back(kParts[ranked[i].second].name);
    }
    return nearest;
}

}  // namespace tardimancer::listing
