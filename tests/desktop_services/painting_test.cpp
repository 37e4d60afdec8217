// The window paints again only where the draw list changed: that must leave the same pixels as
// painting the whole screen, and must leave the rest alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/desktop/host.h"
#include "platform/desktop/offscreen.h"
#include "platform/desktop/qt_services.h"

namespace lark {
namespace {

// A quarter of the screen keeps the pixel comparison quick.
constexpr int kWidth = 270;
constexpr int kHeight = 480;

constexpr std::string_view kSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="300">)svg"
    R"svg(<defs><linearGradient id="g"><stop offset="0" stop-color="#f80"/>)svg"
    R"svg(<stop offset="1" stop-color="#08f"/></linearGradient></defs>)svg"
    R"svg(<ellipse cx="100" cy="150" rx="90" ry="140" fill="url(#g)" stroke="#000" stroke-width="6"/></svg>)svg";

// Opaque to its edges, so that what lies under it is hidden.
constexpr std::string_view kOpaqueSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="160" height="120">)svg"
    R"svg(<rect width="160" height="120" fill="#2a6"/><circle cx="80" cy="60" r="30" fill="#fe2"/></svg>)svg";

device::PictureInfo Decode(desktop::QtPictures& pictures, std::string_view data) {
    return pictures.Decode(std::as_bytes(std::span(data.data(), data.size())));
}

ui::DrawCommand PictureAt(const device::PictureInfo& picture, bool vector, Rect rect, Affine transform) {
    ui::DrawCommand c;
    c.kind = ui::DrawCommand::Kind::Picture;
    c.picture = picture.id;
    c.vector = vector;
    c.pictureSize = {static_cast<float>(picture.width), static_cast<float>(picture.height)};
    c.rect = rect;
    c.transform = transform;
    return c;
}

class Painting : public testing::Test {
protected:
    static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }

    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("lark-painting-" + std::to_string(getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        static int argc = 1;
        static char name[] = "test_desktop_services";
        static char* argv[] = {name, nullptr};
        host_ = std::make_unique<desktop::Host>(
            argc, argv, desktop::SystemFacts{folder_.string(), (folder_ / "cache").string(), "0", true});
        const auto* bytes = reinterpret_cast<const std::byte*>(kSvg.data());
        picture_ = host_->Pictures().Decode(std::span(bytes, kSvg.size()));
    }

    void TearDown() override {
        host_.reset();
        std::filesystem::remove_all(folder_);
    }

    // A screen of the kinds the home screen holds: a backdrop, a rounded button, a line of text
    // and the character's layers, one of them turned.
    ui::DrawList Screen() const {
        ui::DrawList list;
        list.background = Colour{0.1f, 0.1f, 0.3f, 1};
        ui::DrawCommand button;
        button.rect = {60, 1700, 300, 140};
        button.colour = Colour{1, 0.3f, 0.5f, 1};
        button.cornerRadius = 40;
        list.commands.push_back(button);
        ui::DrawCommand text;
        text.kind = ui::DrawCommand::Kind::Text;
        text.rect = {300, 1600, 500, 120};
        text.text = "12:34";
        text.fontSize = 100;
        text.descent = 20;
        list.commands.push_back(text);
        for (int layer = 0; layer < 3; ++layer) {
            ui::DrawCommand body;
            body.kind = ui::DrawCommand::Kind::Picture;
            body.picture = picture_.id;
            body.vector = true;
            body.pictureSize = {200, 300};
            body.rect = {-200, -300, 400, 600};
            body.transform = Affine::Translation({540.0f + 60 * layer, 800.0f + 100 * layer});
            list.commands.push_back(body);
        }
        list.commands.back().transform = list.commands.back().transform * Affine::Rotation(12);
        list.commands.back().colour = kWhite.WithAlpha(0.7f);
        return list;
    }

    // Qt samples a turned picture a little differently when it is clipped, by a few steps of a
    // channel at most; a missing or stale piece differs by far more.
    static void ExpectSamePixels(const desktop::OffscreenSurface& a, const desktop::OffscreenSurface& b) {
        constexpr int kSamplingSteps = 8;
        int differing = 0;
        int largest = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const unsigned p = a.Pixel(x, y);
                const unsigned q = b.Pixel(x, y);
                for (int shift = 0; shift < 32; shift += 8) {
                    const int d = std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                           static_cast<int>((q >> shift) & 0xFF));
                    largest = std::max(largest, d);
                    differing += d > kSamplingSteps;
                }
            }
        }
        EXPECT_EQ(differing, 0) << "largest difference " << largest;
    }

    std::filesystem::path folder_;
    std::unique_ptr<desktop::Host> host_;
    device::PictureInfo picture_;
};

TEST_F(Painting, OnlyTheChangesLeaveWhatAWholePaintLeaves) {
    struct Change {
        const char* what;
        std::function<void(ui::DrawList&)> apply;
    };
    const Change changes[] = {
        {"a layer moves and turns",
         [](ui::DrawList& l) {
             l.commands[3].transform =
                 Affine::Translation({-150, 80}) * l.commands[3].transform * Affine::Rotation(-7);
         }},
        {"a layer breathes by a pixel",
         [](ui::DrawList& l) {
             l.commands[2].transform = l.commands[2].transform * Affine::Scaling({1.01f, 1.01f});
         }},
        {"the clock turns", [](ui::DrawList& l) { l.commands[1].text = "12:35"; }},
        {"a button fades", [](ui::DrawList& l) { l.commands[0].colour.a = 0.4f; }},
        {"the backdrop changes", [](ui::DrawList& l) { l.background = kBlack; }},
        {"a layer is added", [](ui::DrawList& l) { l.commands.push_back(l.commands[2]); }},
        {"a layer between others fades out of the list",
         [](ui::DrawList& l) { l.commands.erase(l.commands.begin() + 2); }},
        {"a layer joins the list and another moves",
         [](ui::DrawList& l) {
             l.commands.insert(l.commands.begin() + 1, l.commands[3]);
             l.commands.back().transform = Affine::Translation({30, -40}) * l.commands.back().transform;
         }},
        {"nothing changes", [](ui::DrawList&) {}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const ui::DrawList before = Screen();
        ui::DrawList after = before;
        change.apply(after);
        desktop::OffscreenSurface frames(kWidth, kHeight, host_->Pictures());
        frames.Paint(before);
        frames.PaintChanges(before, after);
        desktop::OffscreenSurface whole(kWidth, kHeight, host_->Pictures());
        whole.Paint(after);
        ExpectSamePixels(frames, whole);
    }
}

TEST_F(Painting, WhatOpaqueLayersHideIsPaintedAsUnderALayerThatIsNot) {
    // A turned layer partly under opaque ones: one upright, one turned, one in a clip that cuts it.
    // Painted at 0.999 opacity (the same pixels to Qt) nothing counts as hidden, so the pixels of
    // both lists must agree wherever the hidden parts were left out.
    // Each cover a picture of its own, as the character's layers are.
    const device::PictureInfo covers[] = {Decode(host_->Pictures(), kOpaqueSvg),
                                          Decode(host_->Pictures(), kOpaqueSvg),
                                          Decode(host_->Pictures(), kOpaqueSvg)};
    const auto screen = [&](float alpha) {
        ui::DrawList list;
        list.background = Colour{0.1f, 0.1f, 0.3f, 1};
        list.commands.push_back(PictureAt(picture_, true, {-200, -300, 400, 600},
                                          Affine::Translation({540, 900}) * Affine::Rotation(4)));
        ui::DrawCommand upright =
            PictureAt(covers[0], true, {-240, -180, 480, 360}, Affine::Translation({420, 1000}));
        ui::DrawCommand turned = PictureAt(covers[1], true, {-160, -120, 320, 240},
                                           Affine::Translation({700, 700}) * Affine::Rotation(-6));
        ui::DrawCommand clip;
        clip.kind = ui::DrawCommand::Kind::PushClip;
        clip.rect = {500, 1100, 120, 300};
        ui::DrawCommand clipped =
            PictureAt(covers[2], true, {-200, -150, 400, 300}, Affine::Translation({560, 1200}));
        ui::DrawCommand unclip;
        unclip.kind = ui::DrawCommand::Kind::PopClip;
        for (ui::DrawCommand* cover : {&upright, &turned, &clipped}) {
            cover->colour.a = alpha;
        }
        list.commands.insert(list.commands.end(), {upright, turned, clip, clipped, unclip});
        return list;
    };
    desktop::OffscreenSurface skipping(kWidth, kHeight, host_->Pictures());
    skipping.Paint(screen(1));
    desktop::OffscreenSurface plain(kWidth, kHeight, host_->Pictures());
    plain.Paint(screen(0.999f));
    ExpectSamePixels(skipping, plain);
}

TEST_F(Painting, APictureShownAtOneSizeIsDrawnThereFromItsCopy) {
    // The first paint scales the picture; from the second on, a copy made at the shown size is
    // drawn pixel for pixel, in the same place.
    const std::vector<std::byte> png = host_->Pictures().EncodePng(picture_.id);
    const device::PictureInfo raster = host_->Pictures().Decode(png);
    ui::DrawList list;
    list.background = Colour{0.1f, 0.1f, 0.3f, 1};
    list.commands.push_back(PictureAt(raster, false, {0, 0, 360, 540}, Affine::Translation({300, 600})));
    desktop::OffscreenSurface scaled(kWidth, kHeight, host_->Pictures());
    scaled.Paint(list);
    desktop::OffscreenSurface copied(kWidth, kHeight, host_->Pictures());
    copied.Paint(list);
    copied.Paint(list);
    // Inside, at the edges' outer and inner sides, and well outside.
    for (const auto [x, y] : {std::pair{120, 270}, {75, 208}, {78, 208}, {165, 270}, {10, 10}, {250, 470}}) {
        EXPECT_EQ(scaled.Pixel(x, y), copied.Pixel(x, y)) << "at " << x << ", " << y;
    }
}

TEST_F(Painting, ALargePictureLetGoAfterItsCopyIsDrawnAgainAtOtherSizes) {
    // A backdrop-sized picture drops its decoded pixels once it has a copy at its shown size; drawn
    // turned afterwards, it is decoded again and looks as one that never let go.
    constexpr std::string_view kLargeSvg =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="720" height="720">)svg"
        R"svg(<rect width="720" height="720" fill="#234"/><circle cx="360" cy="360" r="300" fill="#f74"/></svg>)svg";
    const device::PictureInfo vector = Decode(host_->Pictures(), kLargeSvg);
    const std::vector<std::byte> png = host_->Pictures().EncodePng(vector.id);
    const device::PictureInfo shownFirst = host_->Pictures().Decode(png);
    const device::PictureInfo neverShown = host_->Pictures().Decode(png);
    const auto screen = [](const device::PictureInfo& picture, Affine transform) {
        ui::DrawList list;
        list.commands.push_back(PictureAt(picture, false, {-360, -360, 720, 720}, transform));
        return list;
    };
    const Affine upright = Affine::Translation({540, 960});
    const Affine turned = upright * Affine::Rotation(10) * Affine::Scaling({1.2f, 1.2f});
    desktop::OffscreenSurface surface(kWidth, kHeight, host_->Pictures());
    surface.Paint(screen(shownFirst, upright));
    surface.Paint(screen(shownFirst, upright));
    surface.Paint(screen(shownFirst, turned));
    desktop::OffscreenSurface expected(kWidth, kHeight, host_->Pictures());
    expected.Paint(screen(neverShown, turned));
    ExpectSamePixels(surface, expected);
}

// A blink takes the eyes' layers through the same sizes again and again: each size is rendered
// once and shown again as a fresh render shows it. A size passed through on the way may borrow a
// kept raster near it, but once the size holds the picture is its own, as if rendered afresh.
TEST_F(Painting, ALayerThatBlinksIsRenderedOncePerSizeAndKeepsItsLooks) {
    desktop::QtPictures& pictures = host_->Pictures();
    // The surface shows the screen at a quarter: a layer this tall in screen units is a quarter as
    // many pixels.
    const auto layer = [](const device::PictureInfo& picture, float height) {
        ui::DrawList list;
        list.background = Colour{0.1f, 0.1f, 0.3f, 1};
        list.commands.push_back(
            PictureAt(picture, true, {0, 0, 800, height}, Affine::Translation({100, 400})));
        return list;
    };
    const auto same = [](const desktop::OffscreenSurface& a, const desktop::OffscreenSurface& b) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (a.Pixel(x, y) != b.Pixel(x, y)) {
                    return false;
                }
            }
        }
        return true;
    };
    desktop::OffscreenSurface blinking(kWidth, kHeight, pictures);
    const long long rendersBefore = pictures.SvgRenders();
    for (int blink = 0; blink < 3; ++blink) {
        for (const float height : {1200.0f, 800.0f, 400.0f, 120.0f, 400.0f, 800.0f, 1200.0f, 400.0f}) {
            blinking.Paint(layer(picture_, height));
        }
    }
    EXPECT_EQ(pictures.SvgRenders() - rendersBefore, 4);
    const device::PictureInfo fresh = Decode(pictures, kSvg);
    desktop::OffscreenSurface expected(kWidth, kHeight, pictures);
    expected.Paint(layer(fresh, 400));
    EXPECT_TRUE(same(blinking, expected)) << "a kept size looks as rendered afresh, not scaled from another";

    // A pixel taller than a kept size, first on the way, then held.
    constexpr float kNearby = 404;
    blinking.Paint(layer(picture_, 1200));
    const long long rendersBeside = pictures.SvgRenders();
    blinking.Paint(layer(picture_, kNearby));
    EXPECT_EQ(pictures.SvgRenders(), rendersBeside) << "passing through, a kept raster stands in";
    blinking.Paint(layer(picture_, kNearby));
    EXPECT_EQ(pictures.SvgRenders(), rendersBeside + 1);
    const device::PictureInfo freshNearby = Decode(pictures, kSvg);
    expected.Paint(layer(freshNearby, kNearby));
    EXPECT_TRUE(same(blinking, expected)) << "held, the size is shown from its own raster";
    pictures.Release(freshNearby.id);

    // A zoom through every size keeps only a bounded share of them.
    constexpr long long kBudget = 2 << 20;
    for (int width = 20; width < 600; width += 45) {
        pictures.Raster(picture_.id, width, width * 3 / 2);
        pictures.Raster(fresh.id, width + 1, width * 3 / 2);
    }
    EXPECT_GT(pictures.EarlierRasterBytes(), 0);
    EXPECT_LE(pictures.EarlierRasterBytes(), kBudget);
    pictures.Release(picture_.id);
    pictures.Release(fresh.id);
    EXPECT_EQ(pictures.EarlierRasterBytes(), 0) << "released pictures take their rasters with them";
    picture_ = Decode(pictures, kSvg);
}

TEST_F(Painting, PixelsAwayFromAChangeAreLeftAlone) {
    // The surface shows a list with a red corner; the change it is told of lies at the top, so the
    // corner must stay red although neither list of the change has it.
    ui::DrawList shown = Screen();
    ui::DrawCommand corner;
    corner.rect = {980, 0, 100, 100};
    corner.colour = Colour{1, 0, 0, 1};
    shown.commands[0] = corner;
    const ui::DrawList before = Screen();
    ui::DrawList after = before;
    after.commands[1].text = "12:35";
    desktop::OffscreenSurface surface(kWidth, kHeight, host_->Pictures());
    surface.Paint(shown);
    surface.PaintChanges(before, after);
    EXPECT_EQ(surface.Pixel(kWidth - 5, kHeight - 5), 0xFFFF0000u);
    // Where the clock is, the new time was painted.
    desktop::OffscreenSurface whole(kWidth, kHeight, host_->Pictures());
    whole.Paint(after);
    for (int x = 75; x < 200; ++x) {
        EXPECT_EQ(surface.Pixel(x, 65), whole.Pixel(x, 65)) << "x " << x;
    }
}

}  // namespace
}  // namespace lark
