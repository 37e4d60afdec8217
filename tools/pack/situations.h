#pragma once
// What the content must provide: the situation keys the application asks for, per character.
#include <array>
#include <string_view>

namespace lark::pack {

// Every character's lines hold each of these keys; so do the intents of the talk data.
inline constexpr std::array<std::string_view, 33> kRequiredSituations = {
    "VoiceOnBoot",
    "画面タッチ",
    "98_Fallback Intent",
    "99_NG word Intent",
    "誕生日",
    "スヌーズ受付",
    "おはよう",
    "日時読み上げ",
    "がんばろう",
    "おやすみ",
    "起きますか",
    "スリープ復帰",
    "タイマーセット",
    "タイマー開始",
    "タイマー_hour",
    "タイマー_min",
    "タイマー_sec",
    "タイマー終了",
    "ストップウォッチ開始",
    "ストップウォッチ終了",
    "ストップウォッチ_10sec",
    "ストップウォッチ_1min",
    "ストップウォッチ_10min",
    "ストップウォッチ_30min",
    "ストップウォッチ_1h",
    "ストップウォッチ_limit",
    "キャラDL後",
    "キャラDL前",
    "ユーザー設定",
    "設定後",
    "着替え後_c001_id2_costume.pajama",
    "着替え後_c001_f_costume.Robe",
    "NewsSpeak",
};

// Keys that must offer several lines, so that the character does not repeat itself at once.
inline constexpr std::array<std::string_view, 4> kVariedSituations = {"VoiceOnBoot", "画面タッチ", "おはよう",
                                                                      "98_Fallback Intent"};
inline constexpr int kMinimumVariants = 3;

// The counting line shows these one per second and must last that long.
inline constexpr std::string_view kCountingSituation = "タイマー終了";
inline constexpr int kCountingMs = 5000;

}  // namespace lark::pack
