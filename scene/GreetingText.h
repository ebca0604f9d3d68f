// The greeting that scrolls across the screen: five pieces spaced apart by runs of blanks.
#pragma once

constexpr char GREETING_TEXT[] =
    "Greetings all!"
    "                 "
    "Sablewick's procedurally-generated landscapes interconnect phosphorescent waterfronts, atmospherically "
    "illuminated, extraordinarily peaceful woodlands."
    "              "
    "Warm greetings: Aldra Venn, Bexley Moor, Corvinia, Daskaline, Elowen Pike, Farrowmere, Gildabrook, "
    "Humbertine, Ismayella, Jorvikson, Kestrelwood, Lunette, Marrowquill"
    "                                       "
    "Thank you for watching, see you at the next one"
    "     ";
