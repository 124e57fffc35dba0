#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A linked vertex + fragment program. Made and used by the renderer only.
class ShaderProgram {
public:
    // Null (with the compiler's log) when a stage fails to compile or the link fails.
    static std::unique_ptr<ShaderProgram> create(std::string_view name, const char* vertexSource,
                                                 const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    unsigned name() const { return program_; }
    int uniform(const char* uniformName) const;

private:
    ShaderProgram() = default;
    unsigned program_ = 0;
};

}  // namespace engine
