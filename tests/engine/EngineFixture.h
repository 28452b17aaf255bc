// A headless world at 60 frames a second and a log catcher, shared by the engine tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"

namespace EngineTest {

// Records the lines logged where no world runs, and those of each world it listens to
// (which must go before it), while alive; keeps stderr quiet.
class LogCatcher {
public:
    LogCatcher() {
        Engine::SetLogToStderr(false);
        id_ = Engine::SubscribeLog(
            [this](Engine::LogLevel level, const std::string& line) { Catch(level, line); });
    }
    void Listen(Engine::World& world) {
        world.SubscribeLog([this](Engine::LogLevel level, const std::string& line) { Catch(level, line); });
    }
    ~LogCatcher() {
        Engine::UnsubscribeLog(id_);
        Engine::SetLogToStderr(true);
    }
    bool ErrorContains(const std::string& text) const {
        for (const auto& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines, errors;

private:
    void Catch(Engine::LogLevel level, const std::string& line) {
        (level == Engine::LogLevel::Error ? errors : lines).push_back(line);
    }
    int id_;
};

class EngineTestBase : public ::testing::Test {
protected:
    EngineTestBase() { log.Listen(world); }
    static Engine::WorldOptions Options() {
        Engine::WorldOptions o;
        o.seed = 7;
        o.assetsRoot = MM_SOURCE_DIR "/assets";
        return o;
    }
    LogCatcher log;
    Engine::World world{Options()};
};

}  // namespace EngineTest
