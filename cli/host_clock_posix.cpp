#include "cli/host_clock.h"

namespace tardimancer::cli {

listing::CivilTime HostNow() {
    return listing::LocalNow();
}

listing::DateTimeForms HostForms() {
    return listing::FormsFromLocale();
}

}  // namespace tardimancer::cli
