/*
 * Listeners for the toolkit tests that add each event they receive to a public vector, so a test
 * can compare what a control reported with an expected list. The mouse and key recorders return
 * result, consumed by default, for every event; the other kinds return nothing. MouseRecord and
 * ScrollbarRecorder::Record have defaulted equality so whole vectors compare in gtest assertions,
 * and MouseRecord can print itself for readable failure messages.
 */
#pragma once

#include "toolkit/Listeners.h"

#include <ostream>
#include <vector>

namespace zav::test {

// Listeners that write down what they are told.

struct MouseRecord {
    int button;
    int type;
    Point position;

    friend bool operator==(const MouseRecord&, const MouseRecord&) = default;
    friend std::ostream& operator<<(std::ostream& out, const MouseRecord& r)
    {
        return out << "{button " << r.button << ", type " << r.type << ", (" << r.position.x << ", " << r.position.y << ")}";
    }
};

class MouseRecorder : public AMouseListener {
public:
    std::vector<MouseRecord> events;
    // Returned for each event; a test may set it before the events arrive to change what the
    // control is told.
    EventResult result = EventResult::consumed;

    EventResult mouseEvent(const MouseEvent& event) override
    {
        events.push_back({event.button, event.type, event.position});
        return result;
    }
    // The (button, type) pairs, without positions.
    std::vector<std::pair<int, int>> sequence() const
    {
        std::vector<std::pair<int, int>> pairs;
        for (const MouseRecord& event : events)
            pairs.emplace_back(event.button, event.type);
        return pairs;
    }
};

class KeyRecorder : public AKeyListener {
public:
    // Each pair has the modifiers first and the key second.
    std::vector<std::pair<int, int>> keys;  // (modifiers, key)
    EventResult result = EventResult::consumed;

    EventResult keyEvent(const KeyEvent& event) override
    {
        keys.emplace_back(event.modifiers, event.key);
        return result;
    }
};

class SelectionRecorder : public ASelectionListener {
public:
    std::vector<int> indexes;
    void selectionEvent(const SelectionEvent& event) override { indexes.push_back(event.index); }
};

class FocusRecorder : public AFocusListener {
public:
    std::vector<int> values;
    void focusEvent(const FocusEvent& event) override { values.push_back(event.value); }
};

class ButtonRecorder : public AButtonListener {
public:
    std::vector<int> ids;
    // Kept in step with ids, one entry per event, so ids[i] and sources[i] describe the same
    // event.
    std::vector<AWindow*> sources;
    void buttonEvent(const ButtonEvent& event) override
    {
        ids.push_back(event.id);
        sources.push_back(event.source);
    }
};

class ScrollbarRecorder : public AScrollbarListener {
public:
    struct Record {
        int id;
        int code;
        int position;
        friend bool operator==(const Record&, const Record&) = default;
    };
    std::vector<Record> events;
    void scrollbarEvent(const ScrollbarEvent& event) override { events.push_back({event.id, event.code, event.position}); }
};

class MenuRecorder : public AMenuListener {
public:
    std::vector<int> ids;
    void menuEvent(const MenuEvent& event) override { ids.push_back(event.id); }
};

}  // namespace zav::test
