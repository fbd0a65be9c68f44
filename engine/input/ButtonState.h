#pragma once
// One button as polled per frame: held, went down this frame, went up this frame. Several
// sources may hold it at once (the left mouse button and left Ctrl both hold "Fire1"): it is
// held while any of them is, and its edges mark the first press and the last release. Plain
// value, owned by Input or Controls.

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
            up_ = true;
        }
    }
    void ReleaseAll() {
        if (holders_ > 0) {
            holders_ = 0;
            up_ = true;
        }
    }
    /// Start of a frame: the edges of the previous frame are over.
    void NewFrame() { down_ = up_ = false; }

    bool Held() const { return holders_ > 0; }
    /// Went down this frame (true also when it went down and up within the frame).
    bool Down() const { return down_; }
    bool Up() const { return up_; }

private:
    int holders_ = 0;
    bool down_ = false;
    bool up_ = false;
};

}  // namespace engine
