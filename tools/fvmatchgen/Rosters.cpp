/*
 * Holds both squads and the one formation they share as constant tables. Starters and formation
 * spots are matched by position, so reordering one table means reordering the other. The header
 * must stay included here, because its extern declarations give these const objects the external
 * linkage they would otherwise lack.
 */
#include "Rosters.h"

namespace matchgen {

// Each squad fills all 16 places; a dropped row would still compile and leave a null id and name
// at the end.
const Roster kRosters[2] = {
    {1207,
     "FC Grün-Weiß Überlingen",
     {{{"10231", 1, "Jürgen Brückner"},
       {"10244", 2, "Lukas Schäfer"},
       {"10252", 4, "Björn Weiß"},
       {"10257", 5, "Tobias Höfer"},
       {"10263", 3, "Malte Jäger"},
       {"10270", 7, "Sören Köhler"},
       {"10278", 6, "Jörg Müller"},
       {"10281", 8, "Felix Günther"},
       {"10296", 11, "Timo Krüger"},
       {"10302", 9, "Nils Böhm"},
       {"10315", 10, "Ömer Yildiz"},
       {"10322", 12, "Kai Dürr"},
       {"10329", 14, "Max Fröhlich"},
       {"10333", 15, "Jan Schröder"},
       {"10340", 17, "Paul Wöhler"},
       {"10347", 22, "Till Bäcker"}}}},
    {1388,
     "Sportfreunde Ölbach-Süd",
     {{{"20418", 1, "Ralf Löwe"},
       {"20425", 2, "Henrik Strauß"},
       {"20431", 5, "Ümit Kaya"},
       {"20436", 4, "Dennis Höß"},
       {"20442", 3, "Marco Nüßlein"},
       {"20450", 7, "André Gräf"},
       {"20457", 6, "Stefan Möller"},
       {"20463", 8, "Piet Kühn"},
       {"20471", 11, "Yannick Bär"},
       {"20478", 9, "Luca Fürst"},
       {"20484", 10, "Erik Zöller"},
       {"20490", 13, "Jonas Grün"},
       {"20497", 16, "Ben Hübner"},
       {"20503", 18, "Leon Kästner"},
       {"20509", 19, "Finn Dörr"},
       {"20515", 21, "Moritz Kärcher"}}}},
};

// Index 9, the first striker, is {0.66, 0.40}: 66% up the pitch and 40% across it.
const std::array<FormationSpot, 11> kFormation = {{
    {0.03, 0.50},                                              // keeper
    {0.22, 0.12}, {0.18, 0.38}, {0.18, 0.62}, {0.22, 0.88},    // back four
    {0.45, 0.12}, {0.42, 0.38}, {0.42, 0.62}, {0.45, 0.88},    // midfield
    {0.66, 0.40}, {0.66, 0.60},                                // strikers
}};

}  // namespace matchgen
