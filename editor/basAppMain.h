#pragma once
// The editor's start-up, and what its windows share: the program's one connection to the remote database, the name the user
// logged in with, and the selection of list entries by their item data.

#include <cstdint>
#include <string>

#include "ZolClient.h"

class QWidget;

// The connection the login dialog made; empty until the first login.
zol::clsZolConnection& AppZolDB();

// The user name of the last successful login ("" before one). The team look-ups use it rather than the stored
// last user name, which a failed settings write may leave naming someone else.
const std::string& LoggedInUserName();
void LoggedInUserName(std::string name);

// Selects the entry of a forms::ListBox or forms::ComboBox whose item data is value (raising the control's
// Click) and returns its index; -1, with the selection as it was, when no entry carries it. 2009 for any
// other control.
std::int32_t SelectListItem(QWidget& control, std::int32_t value);

// Shows the component's own boxes (its socket error box) as the program's message boxes.
void InstallComponentMessageBoxes();

// The start-up: the login dialog, the user's team, then the setup list of that team, shown modeless. Returns
// with the list open (the program then lives as long as it), or with no window open when the login was
// cancelled, the user has no team or a step failed (shown in the error box).
void Main();

// The text of the box for a user without a team.
std::string NoTeamText();
