#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace ui {

// Runs work that may take seconds (reading a history) on a thread of its own, and hands the
// result to the receiver on the receiver's thread through its event queue. The thread is left to
// run: closing a window, or the program, never waits for it, and once this object is gone (with
// its window) a result still to come is dropped. The work must hold copies or shared ownership of
// everything it reads.
class OffThread {
public:
    explicit OffThread(QObject& receiver)
        : guard_(std::make_shared<Guard>()) {
        guard_->receiver = &receiver;
    }
    ~OffThread() {
        const std::lock_guard lock(guard_->mutex);
        guard_->receiver = nullptr;
    }
    OffThread(const OffThread&) = delete;
    OffThread& operator=(const OffThread&) = delete;

    template <typename Result>
    void run(std::function<Result()> work, std::function<void(Result&)> done) {
        std::thread([guard = guard_, work = std::move(work), done = std::move(done)] {
            auto result = std::make_shared<Result>(work());
            // Held while posting, so the receiver cannot go between the look and the post; an
            // event posted to it is dropped with it if it goes before the event is taken.
            const std::lock_guard lock(guard->mutex);
            if (guard->receiver != nullptr)
                QMetaObject::invokeMethod(
                    guard->receiver, [done, result] { done(*result); }, Qt::QueuedConnection);
        }).detach();
    }

private:
    struct Guard {
        std::mutex mutex;
        QObject* receiver = nullptr;
    };
    std::shared_ptr<Guard> guard_;
};

} // namespace ui
