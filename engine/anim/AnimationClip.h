#pragma once
// A keyframed clip of local transforms: tracks of position, rotation or scale keys on named
// children of the animated object (offsets from their rest pose: see AnimationChannels), and events
// that call operations by name at given times. Immutable after loading; owned by its
// AnimatorController and shared by every Animator and ClipPlayer that plays it.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Value.h"

namespace engine {

class AnimationClip {
public:
    enum class Property { Position, Rotation, Scale };

    struct Track {
        std::string target;  ///< child path from the animated object; empty: the object itself
        Property property = Property::Position;
        std::vector<float> times;  ///< seconds, non-decreasing, at least one key
        /// Position offsets (metres), scale factors, or Euler degrees turned after the rest
        /// rotation; angles are interpolated as numbers, so keys 0, 180, 360 make a full turn.
        std::vector<Vec3> values;
    };

    /// Calls operation `operation` with `argument` when playback passes `time`, on the object
    /// at `target` (a child path; empty: the animated object itself) through SendMessage.
    struct Event {
        float time = 0.0f;
        std::string target;
        std::string operation;
        Value argument;
    };

    std::string name;
    float length = 1.0f;  ///< seconds, > 0
    std::vector<Track> tracks;
    std::vector<Event> events;  ///< sorted by time

    /// Linear between keys, held before the first and after the last.
    static Vec3 SampleVector(const Track& track, float time);
    /// The Euler angles sampled as SampleVector does, as a rotation.
    static Quat SampleRotation(const Track& track, float time);

    /// Calls f(event) for each event with from < time <= to (from inclusive when
    /// includeFrom), in time order. Times are seconds within one pass of the clip.
    template <class F>
    void ForEachEvent(float from, float to, bool includeFrom, F&& f) const {
        for (const Event& e : events) {
            if (e.time > to) {
                break;
            }
            if (e.time > from || (includeFrom && e.time == from)) {
                f(e);
            }
        }
    }
};

}  // namespace engine
