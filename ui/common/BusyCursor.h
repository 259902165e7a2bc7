#pragma once

namespace ui {

// The busy cursor over the whole program while a long command runs, put back however the
// command ends. A command that is over in a blink passes busy = false and leaves the cursor be.
class BusyCursor {
public:
    explicit BusyCursor(bool busy = true);
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool busy_;
};

} // namespace ui
