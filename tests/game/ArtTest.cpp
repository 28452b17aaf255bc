// The procedural art and sound: every picture draws at the size asked, the six monsters
// can be told apart without colour, and every sound the game plays exists and is clean.
#include "art/Art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "art/ArtNames.h"
#include "art/Paint.h"
#include "art/Sounds.h"

namespace {

namespace Names = Korvane::Art::Names;

// The static inside the function makes the lambda run once, on the first call, and later tests
// share that one registry. It is const and lives until the program ends, so the pointers taken
// from Find in Draw need no owner.
const Engine::ImageRegistry& Art() {
    static const Engine::ImageRegistry registry = [] {
        Engine::ImageRegistry r;
        Korvane::Art::RegisterArt(r);
        return r;
    }();
    return registry;
}

// Built once on first use, in the same way as Art(), so a test that never asks for a sound does
// not pay for registering them.
const Engine::AudioRegistry& Sounds() {
    static const Engine::AudioRegistry registry = [] {
        Engine::AudioRegistry r;
        Korvane::Art::RegisterSounds(r);
        return r;
    }();
    return registry;
}

// Returns a value, so it cannot use the ASSERT macros, which need a void function. A missing name
// is recorded with ADD_FAILURE and yields an empty bitmap while the test runs on, so a caller must
// check the size before it indexes pixels.
Engine::Bitmap Draw(const std::string& name, int w, int h) {
    const Engine::ImageSource* source = Art().Find(name);
    if (!source || !source->draw) {
        ADD_FAILURE() << name << " is not registered";
        return {};
    }
    return source->draw(w, h);
}

// Works in two passes: a fixed list catches a picture that was never registered, then the walk
// over the whole registry draws whatever is there, including names the list leaves out.
TEST(ArtTest, EveryPictureDrawsAtTheSizeAsked) {
    std::vector<std::string> required = {Names::kColorBomb,
                                         Names::kHoney,
                                         Names::kIce,
                                         Names::kSyrup1,
                                         Names::kSyrup2,
                                         Names::kMarshmallow,
                                         Names::kChocolate,
                                         Names::kUnbreakable,
                                         Names::kCherry,
                                         Names::kWatermelon,
                                         Names::kBgLight,
                                         Names::kBgDark,
                                         Names::kTutorialOutline,
                                         Names::kParticle,
                                         Names::kStripeBeam,
                                         Names::kPanel,
                                         Names::kButtonGreen,
                                         Names::kStarFilled,
                                         Names::kBackgroundGradient,
                                         Names::kWheel};
    // Six colours in four forms add 24 names to the 20 above.
    for (int c = 0; c < 6; ++c)
        for (const std::string& n :
             {Names::Candy(c), Names::StripedH(c), Names::StripedV(c), Names::Wrapped(c)})
            required.push_back(n);
    for (const std::string& name : required) EXPECT_TRUE(Art().Has(name)) << name;

    for (const auto& [name, source] : Art().all()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(source.draw);
        // The aspect divides the width below, so it must be positive. An aspect of 2 asks for 37
        // by 18, and one above 37 would round down to a height of 0, which the max raises to 1.
        ASSERT_GT(source.aspect, 0.f);
        // Odd sizes and a stretched request both come back exactly as asked.
        for (auto [w, h] : {std::pair{37, std::max(1, int(37 / source.aspect))}, {50, 23}}) {
            const Engine::Bitmap bm = source.draw(w, h);
            ASSERT_EQ(bm.width, w);
            ASSERT_EQ(bm.height, h);
            ASSERT_EQ(bm.rgba.size(), size_t(w) * h * 4);
            size_t visible = 0;
            // Starts at 3 and steps by 4 to read only the alpha bytes. At 50 by 23 there are 1150
            // pixels, so more than 23 of them must have an alpha above 16.
            for (size_t i = 3; i < bm.rgba.size(); i += 4) visible += bm.rgba[i] > 16;
            EXPECT_GT(visible, size_t(w) * h / 50) << "nearly blank at " << w << "x" << h;
        }
    }
    // A degenerate request yields an empty picture rather than a crash.
    const Engine::Bitmap empty = Draw(Names::Candy(0), 0, -5);
    EXPECT_TRUE(empty.rgba.empty());
}

// A large picture is drawn in bands side by side; the bands meet without a seam: the
// picture is the one drawn whole (strokes, gradients and text crossing the joins).
TEST(ArtTest, PictureDrawnInBandsIsThePictureDrawnWhole) {
    // The arc runs to 6.3, slightly past a full turn, so the ring closes. It is a single stroke,
    // so the translucent colour does not darken where the ends overlap.
    const Korvane::Art::DrawFn scene = [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, 300, 500);
        Korvane::Art::FillVertical(cr, 0, 500, Korvane::Art::Hex(0x7CC4FF), Korvane::Art::Hex(0xFFD1E8));
        cairo_arc(cr, 150, 250, 120, 0, 6.3);
        cairo_set_source_rgba(cr, 0.9, 0.2, 0.4, 0.6);
        cairo_set_line_width(cr, 17);
        cairo_stroke(cr);
        Korvane::Art::DisplayText(cr, "Bands", 150, 170, 90, Korvane::Art::Hex(0xFFE45C),
                                  Korvane::Art::Hex(0xFF8A1E), Korvane::Art::Hex(0x7A2A8A), 8);
    };
    // One band is the reference. The height of 503 divides evenly by neither 2 nor 7, so the joins
    // cannot all fall on equal whole-pixel bands.
    const Engine::Bitmap whole = Korvane::Art::Paint(301, 503, 300, 500, scene, 1);
    for (int bands : {0, 2, 7}) {
        const Engine::Bitmap banded = Korvane::Art::Paint(301, 503, 300, 500, scene, bands);
        // Must stop the test on a mismatch, because the loop below indexes both buffers with the
        // same i.
        ASSERT_EQ(banded.rgba.size(), whole.rgba.size());
        int worst = 0;
        for (size_t i = 0; i < whole.rgba.size(); ++i)
            worst = std::max(worst, std::abs(banded.rgba[i] - whole.rgba[i]));
        // Allows a rounding difference of one step out of 255 in a channel, but nothing larger at
        // even a single pixel.
        EXPECT_LE(worst, 1) << bands << " bands";
    }
}

// Reduces each monster to a mask of its solid pixels and one mean lightness, then compares every
// pair on both, so two monsters must differ in shape and also in grey.
TEST(ArtTest, MonstersDifferInSilhouetteAndLightness) {
    constexpr int kSize = 64;
    std::vector<std::vector<bool>> masks;
    std::vector<double> lightness;
    for (int c = 0; c < 6; ++c) {
        const Engine::Bitmap bm = Draw(Names::Candy(c), kSize, kSize);
        ASSERT_EQ(bm.rgba.size(), size_t(kSize * kSize * 4));
        std::vector<bool> mask(kSize * kSize);
        double luma = 0, weight = 0;
        for (int i = 0; i < kSize * kSize; ++i) {
            const std::uint8_t* p = &bm.rgba[size_t(i) * 4];
            mask[size_t(i)] = p[3] > 127;
            const double a = p[3] / 255.0;
            // Rec. 709 weights, which add up to 1, give a lightness from 0 to 1: opaque pure green
            // counts as 0.7152. Weighting by alpha keeps the transparent surroundings out of the
            // mean.
            luma += a * (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
            weight += a;
        }
        masks.push_back(mask);
        // A fully transparent picture would give 0 / 0, a NaN, and the lightness comparison below
        // then fails rather than passes.
        lightness.push_back(luma / weight);
    }
    // Starting b after a visits each of the 15 pairs once and never compares a monster with
    // itself.
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b) {
            int differ = 0;
            for (int i = 0; i < kSize * kSize; ++i) differ += masks[a][i] != masks[b][i];
            // 4096 / 20 is 204, so at least 205 pixels must be solid in one mask and not in the
            // other.
            EXPECT_GT(differ, kSize * kSize / 20)
                << Names::kColorNames[a] << " and " << Names::kColorNames[b] << " share a silhouette";
            EXPECT_GT(std::abs(lightness[a] - lightness[b]), 0.035)
                << Names::kColorNames[a] << " and " << Names::kColorNames[b] << " look alike in greyscale";
        }
}

TEST(ArtTest, ContactSheetIsWritten) {
    // Also the picture to look at when changing the art: build dir/art_contact_sheet*.png.
    const auto dir = std::filesystem::current_path();
    for (bool grey : {false, true}) {
        const auto path = dir / (grey ? "art_contact_sheet_grey.png" : "art_contact_sheet.png");
        ASSERT_TRUE(Korvane::Art::WriteContactSheet(Art(), path.string(), 96, grey));
        // file_size throws when the file is missing, so the write is asserted first. The lower
        // bound catches a sheet that was written but holds next to nothing.
        EXPECT_GT(std::filesystem::file_size(path), 10000u);
    }
    // A path that cannot be opened has to be reported through the return value.
    EXPECT_FALSE(Korvane::Art::WriteContactSheet(Art(), "/nonexistent-dir/sheet.png", 32, false));
}

TEST(ArtTest, EverySoundIsRegisteredAudibleAndClean) {
    std::vector<std::string> names(Korvane::Art::kGameSoundNames.begin(),
                                   Korvane::Art::kGameSoundNames.end());
    names.insert(names.end(), {Korvane::Art::kWinFanfare, Korvane::Art::kLoseSting, Korvane::Art::kMusicLoop,
                               Korvane::Art::kMenuMusicLoop});
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Engine::AudioClip* clip = Sounds().Find(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_EQ(clip->sampleRate, 44100);
        ASSERT_FALSE(clip->samples.empty());
        double energy = 0;
        float peak = 0;
        for (std::size_t i = 0; i < clip->samples.size(); ++i) {
            const float s = clip->Sample(i);
            peak = std::max(peak, std::abs(s));
            energy += double(s) * s;
        }
        // This is the root mean square over the whole clip, so one loud click in a long silence
        // does not pass as audible.
        EXPECT_GT(std::sqrt(energy / clip->samples.size()), 0.005) << "too quiet";
        // The music loops are stereo and much longer than an effect, so these limits do not apply
        // to them; the next test holds their own.
        if (name != Korvane::Art::kMusicLoop && name != Korvane::Art::kMenuMusicLoop) {
            EXPECT_EQ(clip->channels, 1);
            EXPECT_LE(clip->length(), 3.5f);
            // Mastered with headroom: several effects together still leave room below full scale.
            EXPECT_LE(peak, 0.32f);
            // Effects start and end in silence, so they never click.
            EXPECT_LT(std::abs(clip->Sample(0)), 0.01f);
            // The last index is valid because the clip was asserted not to be empty above.
            EXPECT_LT(std::abs(clip->Sample(clip->samples.size() - 1)), 0.01f);
        }
    }
}

TEST(ArtTest, EachMusicIsAWideStereoLoopWithoutAClick) {
    for (const char* loop : {Korvane::Art::kMusicLoop, Korvane::Art::kMenuMusicLoop}) {
        SCOPED_TRACE(loop);
        const Engine::AudioClip* music = Sounds().Find(loop);
        ASSERT_NE(music, nullptr);
        ASSERT_EQ(music->channels, 2);
        EXPECT_GE(music->length(), 15.f);
        EXPECT_LE(music->length(), 30.f);
        // Samples are interleaved: frame i has one channel at 2 * i and the other at 2 * i + 1.
        std::vector<float> s(music->samples.size());
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = music->Sample(i);
        const std::size_t frames = music->frames();
        double lr = 0, ll = 0, rr = 0;
        for (std::size_t i = 0; i < frames; ++i) {
            lr += double(s[2 * i]) * s[2 * i + 1];
            ll += double(s[2 * i]) * s[2 * i];
            rr += double(s[2 * i + 1]) * s[2 * i + 1];
        }
        // The ratio is the normalised correlation of the channels: 1 when they are equal or differ
        // only in volume, near 0 when unrelated. A silent channel makes it NaN, which fails both
        // checks.
        EXPECT_LT(lr / std::sqrt(ll * rr), 0.95) << "the channels are nearly the same: no width";
        EXPECT_GT(lr / std::sqrt(ll * rr), 0.3) << "the channels have little in common";
        for (std::size_t c = 0; c < 2; ++c) {
            SCOPED_TRACE(c);
            // The step across the seam is no bigger than the steps inside the music.
            double largestStep = 0;
            // Compares each frame with the one before it in the same channel, so it starts at 1;
            // for c = 1 the first step is s[3] - s[1].
            for (std::size_t i = 1; i < frames; ++i)
                largestStep = std::max(largestStep, double(std::abs(s[2 * i + c] - s[2 * (i - 1) + c])));
            // On repeat the last frame is followed by the first, so this is the jump heard at the
            // loop point.
            const double seam = std::abs(s[c] - s[2 * (frames - 1) + c]);
            EXPECT_LT(seam, 0.05);
            // Stricter than the fixed limit when the music is smooth: with a largest step of 0.08
            // the seam may be at most 0.04.
            EXPECT_LE(seam, largestStep * 0.5);
        }
    }
    // Two loops, not one twice: they differ in length (tempo) as well as in notes.
    EXPECT_GT(std::abs(Sounds().Find(Korvane::Art::kMusicLoop)->length() -
                       Sounds().Find(Korvane::Art::kMenuMusicLoop)->length()),
              2.f);
}

}  // namespace
