#pragma once
// One button as polled per frame: held, went down this frame, went up this frame. Several
// sources may hold it at once (the left mouse button and left Ctrl both hold "Fire1"): it is
// held while any of them is, and its edges mark the first press and the last release. A press
// may be swallowed (made while the input was captured): it then reads as not held until every
// source has let go, and its release makes no up edge. Plain value, owned by Input or Controls.

namespace engine {

class ButtonState {
public:
    /// One more source holds the button; the down edge when it was free.
    void Press() {
        if (holders_++ == 0) {
            down_ = true;
        }
    }
    /// One source lets go; the up edge when none holds it any more. Extra releases are ignored.
    void Release() {
        if (holders_ > 0 && --holders_ == 0) {
            LetGo();
        }
    }
    void ReleaseAll() {
        if (holders_ > 0) {
            holders_ = 0;
            LetGo();
        }
    }
    /// Start of a frame: the edges of the previous frame are over.
    void NewFrame() { down_ = up_ = false; }
    /// This frame's edges are dropped and a press still held stays unseen until let go.
    void Swallow() {
        NewFrame();
        swallowed_ = holders_ > 0;
    }

    /// Some source holds it, seen or swallowed.
    bool Holding() const { return holders_ > 0; }
    bool Held() const { return holders_ > 0 && !swallowed_; }
    /// Went down this frame (true also when it went down and up within the frame).
    bool Down() const { return down_; }
    bool Up() const { return up_; }

private:
    void LetGo() {
        up_ = !swallowed_;
        swallowed_ = false;
    }

    int holders_ = 0;
    bool swallowed_ = false;
    bool down_ = false;
    bool up_ = false;
};

}  // namespace engine
