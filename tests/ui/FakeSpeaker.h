#pragma once

#include "ui/common/Speaker.h"

#include <QString>
#include <vector>

// A speaker that keeps what it was asked to read and how often it was stopped.
class FakeSpeaker : public ui::Speaker {
public:
    struct Reading {
        QString text;
        ui::SpeechRate rate;
    };

    void say(const QString& text, ui::SpeechRate rate) override {
        readings.push_back({text, rate});
    }
    void stop() override { ++stops; }

    std::vector<Reading> readings;
    int stops = 0;
};
