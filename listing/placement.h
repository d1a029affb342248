#pragma once

namespace tardimancer::listing {

// Where a routine will sit in the user's program, as far as the notes about its use and the
// guards of its placement need to know.
enum class Placement {
    Unstated,  // the window's text: none of the notes below, no guard
    Pasted,    // the listing, copied into a source by hand
    Included,  // an include file in an absolute source: its routines guard their own placement
    Linked,    // a relocatable module: gplink places it, and no address is known to gpasm
};

}  // namespace tardimancer::listing
