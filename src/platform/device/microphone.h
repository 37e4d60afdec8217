#pragma once
// Microphone capture into a looping buffer, as the engine's microphone clip works: a writer
// position moves round the loop and callers copy the frames between two positions.
#include <cstdint>
#include <string>
#include <vector>

namespace lark::device {

class Microphone {
public:
    virtual ~Microphone() = default;
    // One name per capture device; empty when there is none.
    virtual std::vector<std::string> Devices() = 0;
    // Starts mono capture at `rate` Hz into a loop of `seconds`. An empty device name is the
    // default device. Throws NativeError when no microphone can be opened.
    virtual void Start(const std::string& device, int rate, double seconds) = 0;
    virtual void End() = 0;
    virtual bool IsRecording() const = 0;
    // The writer's frame position in the loop, 0..LoopFrames; 0 when not recording.
    virtual std::int64_t Position() const = 0;
    virtual std::int64_t LoopFrames() const = 0;
    // Frames from `from` up to `to` in the loop, wrapping round its end when `to` < `from`.
    virtual std::vector<float> Copy(std::int64_t from, std::int64_t to) const = 0;
};

}  // namespace lark::device
