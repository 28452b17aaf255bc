// "random": any playable move, each as likely, drawn from the world's seeded source.
#include "app/BotPolicy.h"
#include "engine/Random.h"

namespace App {

namespace {

class RandomPolicy : public BotPolicy {
public:
    std::string Name() const override { return "random"; }
    std::size_t Choose(const Korvane::Game::Common::GameBoard& /*board*/, const std::vector<BotMove>& moves,
                       Engine::Random& random) override {
        return static_cast<std::size_t>(random.Range(0, static_cast<int>(moves.size())));
    }
};

}  // namespace

std::unique_ptr<BotPolicy> MakeRandomPolicy() { return std::make_unique<RandomPolicy>(); }

}  // namespace App
