#include "app/banner.h"

#include <array>
#include <string_view>

namespace tardimancer::app {
namespace {

// Lines 11 to 16, 18, 19 and 21 are this project's own: its credit, its notice and where to
// report errors. Line 11 keeps the rule's 67 characters. Lines 12 to 16 say what LICENSE
// grants, so the two never disagree.
constexpr std::array<std::string_view, 22> kBannerLines = {
    "; TARDIMANCER",
    "; ===========",
    "; Este programa genera el asembler para hacer un retardo o   ",
    "; numero de ciclos.",
    ";",
    "; Para calcular retardos,ingrese el valor,calcular ciclos y luego",
    "; presione sobre el boton de \"Genera Codigo\"   .",
    "; ",
    "",
    "; ",
    ";-------------------- Tardimancer - vea el README.md --------------",
    "; Tardimancer es software libre con la licencia MIT (vea LICENSE):",
    "; se puede usar, copiar, modificar y repartir conservando su aviso.",
    "; Los listados que genera son de quien los usa, sin condiciones.",
    "; Se entrega tal como esta, SIN NINGUNA GARANTIA. Compruebe cada",
    "; rutina con su ensamblador y su simulador antes de usarla.",
    ";",
    "; Los errores y los deseos se reportan como indica el README del",
    "; proyecto, citando el programa (Tardimancer) y la version (SP_1).",
    ";",
    "; README.md del proyecto Tardimancer",
    ";-------------------------------------------------------------------",
};

}  // namespace

std::string BannerText() {
    std::string text;
    for (const std::string_view line : kBannerLines) {
        text.append(line);
        text.append("\r\n");
    }
    return text;
}

}  // namespace tardimancer::app
