#pragma once
// The ringing screen's companions: the line groups it says when the user snoozes or wakes, and
// the framing that brings the character to its alarm pose.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/per_run.h"
#include "platform/scene/component.h"
#include "stage/live2d/zoom_drag.h"
#include "voice/playback/line_ticket.h"

namespace lark::alarms {

class AlarmJikan_SpeakParts final : public Component {
public:
    static constexpr const char* birthday = "誕生日";
    static constexpr const char* snooze = "スヌーズ受付";
    static constexpr const char* ohayou = "おはよう";
    static constexpr const char* nichijiyomiage = "日時読み上げ";
    static constexpr const char* ganbarou = "がんばろう";

    static AlarmJikan_SpeakParts* instance() { return instance_.Get().Get(); }
    // The caption given to the last play operation.
    static inline PerRun<std::optional<std::string>> textSerifuMessage{};

    // Each says a random line of its group. onEnded, when given, hears every end of the line,
    // also a group without lines (LineEnd::Missing).
    static void PlayBirthday(std::optional<std::string> caption, std::function<void()> onCompleted,
                             voice::LineTicket::OnEnded onEnded = {});
    static void PlaySnooze(std::optional<std::string> caption, std::function<void()> onCompleted,
                           voice::LineTicket::OnEnded onEnded = {});
    static void PlayOhayou(std::optional<std::string> caption, std::function<void()> onCompleted,
                           voice::LineTicket::OnEnded onEnded = {});
    static void PlayNichiyomiage(std::optional<std::string> caption, std::function<void()> onCompleted,
                                 voice::LineTicket::OnEnded onEnded = {});
    static void PlayGanbarou(std::optional<std::string> caption, std::function<void()> onCompleted,
                             voice::LineTicket::OnEnded onEnded = {});
    // Says a random line of any group the same way.
    static void PlayGroup(const std::string& key, std::optional<std::string> caption,
                          std::function<void()> onCompleted, voice::LineTicket::OnEnded onEnded);

    // With a caption stored: a line break after every "、" and "。" that is not the last character.
    static void GenerateSerifuMessage(std::string& output);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline PerRun<Ref<AlarmJikan_SpeakParts>> instance_{};
};

// Brings the character camera to the current character's alarm framing once the presenter is up.
class AlarmJikanLive2DResizer final : public Component {
public:
    Ref<stage::ZoomDrag> zoomDrag;

protected:
    void OnCreate() override;

private:
    Routine Frame();
};

// Inserts " \n" after every mark of `marks` that is not the last character of the text.
std::string BreakAfterMarks(const std::string& text, const std::vector<std::string>& marks);

}  // namespace lark::alarms
