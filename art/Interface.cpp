#include "art/Parts.h"
namespace Korvane::Art {
void RegisterInterface(Engine::ImageRegistry&) {}
}
