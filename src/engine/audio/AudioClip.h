#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace qm {

class AudioClip;
using AudioClipRef = std::shared_ptr<const AudioClip>;

/// A baked sound. It stays compressed in memory and is decoded as it plays.
class AudioClip {
public:
    /// The clip at a resource path, always the same object; none when it is missing or broken.
    static AudioClipRef Load(std::string_view path);

    /// In seconds.
    float Length() const { return _length; }
    std::string_view Bytes() const { return _bytes; }

private:
    std::string _bytes;
    float _length = 0;
};

}  // namespace qm
