// The game's files as whole byte strings, as they move between installations (the
// browser build's page offers them): whether bytes are a well-formed file of a name.
#pragma once

#include <string>
#include <string_view>

// The files of a player's options and records.
inline constexpr std::string_view gameFileNames[] = {"CARDOMAT.CFG", "CARDOMAT.STA",
                                                     "CARDOMAT.SCR"};

// Whether bytes are a file the game writes under the name: CARDOMAT.CFG its options
// line with or without a line end; CARDOMAT.STA 1 to 20 whole scrambled records and
// CARDOMAT.SCR 1 to 20 whole scrambled entries, each well-formed. Any other name: false.
bool gameFileWellFormed(std::string_view name, const std::string& bytes);
