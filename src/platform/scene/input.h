#pragma once
// Input as the window or the test driver delivers it, read by the UI's event system and by the
// components that watch keys. Positions are in screen units (1080 x 1920, y up).
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "platform/core/geometry.h"

namespace lark {

enum class Key {
    Back,
    Space,
    Enter,
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    Tab,
    SelectAll,
    Copy,
    Cut,
    Paste
};

struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    int finger = 0;  // stays the same from Down to Up
    Vec2 position;
};

// A zoom gesture: the wheel over the screen stands for a pinch around a point.
struct PinchEvent {
    Vec2 centre;
    float scale = 1;  // > 1: fingers moving apart
};

struct ScrollEvent {
    Vec2 position;
    Vec2 delta;  // in screen units, positive y scrolls content up
};

struct TextEvent {
    enum class Kind { Commit, Preedit };
    Kind kind = Kind::Commit;
    std::string text;
    int caret = 0;  // in the pre-edit text, in UTF-16 units
};

// A finger on the screen in this frame, as multi-touch code reads it.
struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended };
    int finger = 0;
    Vec2 position;
    Vec2 delta;  // since the previous frame
    Phase phase = Phase::Began;
};

class Input {
public:
    // ---- Delivered by the window or the driver, between frames.
    void Push(PointerEvent event) { pointers_.push_back(event); }
    void Push(PinchEvent event) { pinches_.push_back(event); }
    void Push(ScrollEvent event) { scrolls_.push_back(event); }
    void Push(TextEvent event) { texts_.push_back(event); }
    void PressKey(Key key) { pendingKeys_.insert(key); }
    // A letter or digit key, as developer shortcuts read them (lower case).
    void PressCharacterKey(char c) { pendingCharacters_.insert(Lower(c)); }
    std::string clipboard;

    // ---- Read during a frame.
    bool KeyDown(Key key) const { return keysDown_.contains(key); }
    bool BackPressed() const { return KeyDown(Key::Back); }
    bool CharacterKeyDown(char c) const { return charactersDown_.contains(Lower(c)); }
    // The event system drains these in the input phase.
    std::deque<PointerEvent>& Pointers() { return pointers_; }
    std::deque<PinchEvent>& Pinches() { return pinches_; }
    std::deque<ScrollEvent>& Scrolls() { return scrolls_; }
    std::deque<TextEvent>& Texts() { return texts_; }
    // The fingers of this frame (ended ones included, for this frame only).
    const std::vector<Touch>& Touches() const { return touches_; }
    void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
    // Fingers on the screen now, not counting those that ended in this frame.
    int TouchCount() const {
        int count = 0;
        for (const Touch& t : touches_) {
            count += t.phase == Touch::Phase::Ended ? 0 : 1;
        }
        return count;
    }

    // Called by the frame loop at the start of a frame: pending keys become this frame's.
    void BeginFrame() {
        keysDown_ = std::move(pendingKeys_);
        pendingKeys_.clear();
        charactersDown_ = std::move(pendingCharacters_);
        pendingCharacters_.clear();
    }

private:
    std::deque<PointerEvent> pointers_;
    std::deque<PinchEvent> pinches_;
    std::deque<ScrollEvent> scrolls_;
    std::deque<TextEvent> texts_;
    std::set<Key> pendingKeys_;
    std::set<Key> keysDown_;
    std::set<char> pendingCharacters_;
    std::set<char> charactersDown_;
    static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
    std::vector<Touch> touches_;
};

}  // namespace lark
