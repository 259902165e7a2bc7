#pragma once

#include "DrillLink.h"

namespace ui {

class TForm1;

// The main window's drill as the deck editor sees it.
class Form1DrillLink : public DrillLink {
public:
    explicit Form1DrillLink(TForm1& form1)
        : form1_(form1) {}

    std::optional<deck::Document> drillDeck() const override;
    std::uint64_t drillRevision() const override;
    bool drillChangedSinceFile() const override;
    void loadIntoDrill(const std::filesystem::path& file) override;

private:
    TForm1& form1_;
};

} // namespace ui
