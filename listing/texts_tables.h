#pragma once

#include "listing/texts.h"

namespace tardimancer::listing {

// One table a language, each in a file of its own: a new language is a new table.
extern const ListingTexts kSpanishTexts;
extern const ListingTexts kEnglishTexts;

}  // namespace tardimancer::listing
