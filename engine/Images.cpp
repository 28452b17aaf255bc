// Pictures by name; the version lets backends notice re-registered pictures.
#include "engine/Images.h"

namespace Engine {

void ImageRegistry::Register(const std::string& name, ImageSource source) {
    sources_[name] = std::move(source);
    ++version_;
}

const ImageSource* ImageRegistry::Find(const std::string& name) const {
    const auto it = sources_.find(name);
    return it == sources_.end() ? nullptr : &it->second;
}

}  // namespace Engine
