#pragma once

#include "core/SharedDeck.h"

#include <filesystem>

class QWidget;

namespace ui {

// Asks what to do with a deck file that changed outside the program before a save would write
// over it. Every window that saves the shared deck asks with these words.
core::OutsideChangeAnswer askAboutOutsideChange(QWidget& owner, const std::filesystem::path& file);

// Tells, when a window gets the focus back, that the deck's file changed outside the program;
// true when the user wants it read again. unsaved says whether reading it drops changes.
bool askToReloadAfterOutsideChange(QWidget& owner, const std::filesystem::path& file, bool unsaved);

// Before the drill reads another deck over changes the other windows made and did not save.
bool mayDropOthersChanges(QWidget& owner);

} // namespace ui
