// Shader programs built from stage files on the real context, run from <tmp>/bin so that the
// stage folder "../shading/shaders/" is <tmp>/shading/shaders/.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "renderer/programs/DebugShader.h"
#include "renderer/programs/Shader.h"
#include "tests/gl/GlFixtures.h"
#include "tests/support/OutputCapture.h"
#include "tests/support/TempDirectory.h"

namespace {

// Passes position on as shade, so a fragment or geometry stage has an input to match.
const std::string VERTEX = "#version 430 core\n"
                           "layout(location = 0) in vec3 position;\n"
                           "out vec3 shade;\n"
                           "void main() { shade = position; gl_Position = vec4(position, 1.0); }\n";
// Renames shade to shadeOut, so a fragment stage linked after it must read shadeOut, which is why
// the inst fragments are built with that input.
const std::string GEOMETRY = "#version 430 core\n"
                             "layout(triangles) in;\n"
                             "layout(triangle_strip, max_vertices = 3) out;\n"
                             "in vec3 shade[];\n"
                             "out vec3 shadeOut;\n"
                             "void main() {\n"
                             "    for (int i = 0; i < 3; ++i) { shadeOut = shade[i]; gl_Position = gl_in[i].gl_Position; EmitVertex(); }\n"
                             "}\n";
const std::string COMPUTE = "#version 430 core\nlayout(local_size_x = 1) in;\nvoid main() {}\n";
// Written to files that must never be attached: compiling one would fail and print, breaking the
// empty-output checks.
const std::string NOT_GLSL = "this is not GLSL\n";

// The marker comment only makes otherwise equal sources differ, so a test can tell which file was
// attached by comparing source text; tint gives every program one active uniform to probe.
std::string fragment(const std::string& marker, const std::string& input = "shade")
{
    return "#version 430 core\n// " + marker + "\nin vec3 " + input + ";\nuniform vec4 tint;\nout vec4 colour;\n"
           "void main() { colour = tint * vec4(" + input + ", 1.0); }\n";
}

struct Stage {
    GLuint id;
    std::string source;
};

// Maps each attached shader's type to its id and its source as GL holds it; eight slots are more
// than any program here uses, and a second shader of the same type would overwrite the first
// entry.
std::map<GLenum, Stage> attachedStages(GLuint program)
{
    GLuint shaders[8] = {};
    GLsizei count = 0;
    glGetAttachedShaders(program, 8, &count, shaders);
    std::map<GLenum, Stage> stages;
    for (GLsizei i = 0; i < count; ++i) {
        GLint type = 0;
        GLint length = 0;
        glGetShaderiv(shaders[i], GL_SHADER_TYPE, &type);
        glGetShaderiv(shaders[i], GL_SHADER_SOURCE_LENGTH, &length);
        // GL_SHADER_SOURCE_LENGTH counts the terminating zero; the extra byte keeps the buffer
        // zero-ended even when length is 0.
        std::vector<char> source(static_cast<std::size_t>(length) + 1, '\0');
        glGetShaderSource(shaders[i], length, nullptr, source.data());
        stages[static_cast<GLenum>(type)] = {shaders[i], source.data()};
    }
    return stages;
}

bool linked(GLuint program)
{
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    return status == GL_TRUE;
}

std::string shaderLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
    // Same sizing as the source buffer: the extra byte covers an empty log, for which GL reports
    // length 0.
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log.data();
}

// The four lines a failed link prints, from the program's own log.
std::string linkReport(GLuint program)
{
    // GL_INFO_LOG_LENGTH includes the terminating zero while written does not, so a non-empty log
    // gives written = length - 1 and an empty log gives "0\n0\n\n" before the fixed line.
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
    GLsizei written = 0;
    glGetProgramInfoLog(program, length, &written, log.data());
    return std::to_string(length) + "\n" + std::to_string(written) + "\n" + log.data() + "\n" +
           "Program was not linked correctly!\n";
}

// Exposes the uniform lookup that program classes make in their constructors.
class ProbeShader : public Shader {
public:
    using Shader::Shader;
    using Shader::uniform;
};

// Each test gets a fresh temporary folder and runs with <tmp>/bin as the working directory; cwd is
// declared after dir, so the folder exists before the directory changes.
class ShaderFiles : public ::testing::Test {
protected:
    std::string stage(const std::string& file, const std::string& text)
    {
        // Returns the path that dir.write reports, which the compileStage tests pass straight to
        // Shader::compileStage.
        return dir.write("shading/shaders/" + file, text);
    }

    template <typename T, typename... Args>
    std::unique_ptr<T> build(std::string& output, Args&&... args)
    {
        // Done before capture starts, so GL errors left pending by earlier calls are not
        // attributed to this build.
        drainGlErrors();
        OutputCapture capture;
        // Constructed inside the capture, so its compile and link messages go into output before
        // the caller inspects the program.
        auto shader = std::make_unique<T>(std::forward<Args>(args)...);
        output = capture.finish();
        return shader;
    }

    TempDirectory dir;
    WorkingDirectory cwd{dir.file("bin/")};
};

TEST_F(ShaderFiles, StagesComeFromTheNamesFilesAndTheFragmentMayComeFromAnotherProgram)
{
    stage("inst.vert", VERTEX);
    stage("inst.frag", fragment("own", "shadeOut"));
    stage("inst.geom", GEOMETRY);
    // Every fwd stage except the fragment holds NOT_GLSL, so attaching any of them would print a
    // compile failure and break the empty-output check.
    stage("fwd.vert", NOT_GLSL);
    stage("fwd.frag", fragment("borrowed", "shadeOut"));
    stage("fwd.geom", NOT_GLSL);
    stage("fwd.comp", NOT_GLSL);

    const struct {
        const char* fragmentName;
        std::string fragmentSource;
    } cases[] = {{"", fragment("own", "shadeOut")}, {"fwd", fragment("borrowed", "shadeOut")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fragmentName);
        std::string output;
        // ProbeShader exposes the protected uniform lookup; an empty fragmentName makes inst
        // supply its own fragment stage.
        const auto shader = build<ProbeShader>(output, "inst", c.fragmentName);
        EXPECT_EQ(output, "");
        EXPECT_TRUE(linked(shader->program()));
        const std::map<GLenum, Stage> stages = attachedStages(shader->program());
        // Exactly three: inst has no .comp file, and fwd contributes only its .frag.
        ASSERT_EQ(stages.size(), 3u);
        EXPECT_EQ(stages.at(GL_VERTEX_SHADER).source, VERTEX);
        EXPECT_EQ(stages.at(GL_FRAGMENT_SHADER).source, c.fragmentSource);
        EXPECT_EQ(stages.at(GL_GEOMETRY_SHADER).source, GEOMETRY);
        EXPECT_GE(shader->uniform("tint"), 0);
        EXPECT_EQ(shader->uniform("absent"), -1);
    }
}

TEST_F(ShaderFiles, AComputeOnlyNameAttachesOnlyItsComputeStage)
{
    stage("blur.comp", COMPUTE);
    std::string output;
    // blur has only a .comp file, and the program links from that single stage without printing
    // anything.
    const auto shader = build<Shader>(output, "blur", "");
    EXPECT_EQ(output, "");
    EXPECT_TRUE(linked(shader->program()));
    const std::map<GLenum, Stage> stages = attachedStages(shader->program());
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(stages.at(GL_COMPUTE_SHADER).source, COMPUTE);
}

TEST_F(ShaderFiles, TwoProgramsFromOneNameAreSeparateObjects)
{
    stage("debugShader.vert", VERTEX);
    stage("debugShader.frag", fragment("debug"));
    std::string firstOutput;
    std::string secondOutput;
    const auto first = build<DebugShader>(firstOutput, "debugShader");
    const auto second = build<DebugShader>(secondOutput, "debugShader");
    EXPECT_EQ(firstOutput + secondOutput, "");
    EXPECT_TRUE(linked(first->program()));
    EXPECT_TRUE(linked(second->program()));
    // Each construction compiles its own shader objects instead of reusing those from an earlier
    // build with the same name.
    EXPECT_NE(first->program(), second->program());
    EXPECT_NE(attachedStages(first->program()).at(GL_VERTEX_SHADER).id,
              attachedStages(second->program()).at(GL_VERTEX_SHADER).id);
}

TEST_F(ShaderFiles, ANameWithoutStageFilesLinksNothingAndReportsTheLink)
{
    std::string output;
    const auto shader = build<ProbeShader>(output, "nothing", "");
    // A program object is created even when no file exists, so the link is still attempted and
    // reported.
    ASSERT_NE(shader->program(), 0u);
    EXPECT_FALSE(linked(shader->program()));
    EXPECT_TRUE(attachedStages(shader->program()).empty());
    // No "can't open file" lines appear; the output is only the link report.
    EXPECT_EQ(output, linkReport(shader->program()));
    EXPECT_EQ(shader->uniform("tint"), -1);
}

TEST_F(ShaderFiles, AStageThatFailsToCompileIsReportedWithItsLogAndStillAttached)
{
    stage("bad.vert", "#version 430 core\nvoid main() { gl_Position = undefinedThing; }\n");
    stage("bad.frag", fragment("bad"));
    std::string output;
    const auto shader = build<Shader>(output, "bad", "");
    const std::map<GLenum, Stage> stages = attachedStages(shader->program());
    // The vertex stage that failed is still attached, so its info log can be read back through the
    // program.
    ASSERT_EQ(stages.size(), 2u);
    const std::string log = shaderLog(stages.at(GL_VERTEX_SHADER).id);
    EXPECT_NE(log, "");
    EXPECT_FALSE(linked(shader->program()));
    // The compile message and the stage's own log come first, then the link report, in that order.
    EXPECT_EQ(output, "Shader '../shading/shaders/bad.vert' failed compilation.\n" + log + "\n" +
                          linkReport(shader->program()));
}

TEST_F(ShaderFiles, StagesThatCompileButDoNotLinkPrintTheLinkReport)
{
    stage("mismatch.vert", VERTEX);
    stage("mismatch.frag", "#version 430 core\nin vec4 shade;\nout vec4 colour;\nvoid main() { colour = shade; }\n");
    std::string output;
    const auto shader = build<Shader>(output, "mismatch", "");
    EXPECT_FALSE(linked(shader->program()));
    const std::string report = linkReport(shader->program());
    EXPECT_EQ(output, report);
    // The empty-log report is the shortest possible, so a longer one shows the driver explained
    // the vec3 to vec4 mismatch on shade.
    EXPECT_GT(report.size(), std::string("0\n0\n\nProgram was not linked correctly!\n").size()) << "a log";
}

TEST_F(ShaderFiles, CompileStageGivesZeroForAFileThatDoesNotOpenOrAStageOpenGLRefuses)
{
    const std::string missing = dir.file("shading/shaders/missing.vert");
    const std::string present = stage("present.vert", VERTEX);
    const struct {
        std::string path;
        GLenum type;
        std::string output;
    } cases[] = {
        {missing, GL_VERTEX_SHADER, "Sorry, can't open file: '" + missing + "'.\n"},
        {present, GL_TEXTURE_2D, "Failed creating vertex shader object from file: " + present + "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        drainGlErrors();
        OutputCapture capture;
        // compileStage is static and returns 0 in both cases; GL_TEXTURE_2D is not a shader type,
        // so glCreateShader refuses it and returns 0.
        EXPECT_EQ(Shader::compileStage(c.path, c.type), 0u);
        EXPECT_EQ(capture.finish(), c.output);
    }
    // Clears the error the refused shader type left behind before the next test runs.
    drainGlErrors();
}

// The source ends in the "}" that closes main, so losing the last byte fails the compile.
TEST_F(ShaderFiles, SourcesAreReadUpToOneByteShortOfTheBuffer)
{
    const std::string head = "#version 430 core\nvoid main() {\n";
    const auto source = [&](std::size_t size) {
        std::string text = head;
        // Pads with spaces, and a newline whenever the length is a multiple of 80, up to size - 1
        // bytes; the closing brace then makes exactly size.
        while (text.size() < size - 1) {
            text += text.size() % 80 == 0 ? '\n' : ' ';
        }
        return text + "}";
    };
    // The asserts below fix SHADER_SOURCE_LIMIT at 400000: whole = 399999 bytes fits with its
    // terminating zero, while whole + 1 = 400000 loses its final "}".
    const std::size_t whole = SHADER_SOURCE_LIMIT - 1;
    const std::string fits = source(whole);
    const std::string tooLong = source(whole + 1);
    ASSERT_EQ(fits.size(), 399999u);
    ASSERT_EQ(tooLong.size(), 400000u);
    const std::string fitsPath = stage("fits.vert", fits);
    const std::string tooLongPath = stage("toolong.vert", tooLong);

    OutputCapture capture;
    const GLuint fitting = Shader::compileStage(fitsPath, GL_VERTEX_SHADER);
    const GLuint cut = Shader::compileStage(tooLongPath, GL_VERTEX_SHADER);
    const std::string output = capture.finish();

    GLint compiled = GL_FALSE;
    glGetShaderiv(fitting, GL_COMPILE_STATUS, &compiled);
    EXPECT_EQ(compiled, GL_TRUE);
    glGetShaderiv(cut, GL_COMPILE_STATUS, &compiled);
    EXPECT_EQ(compiled, GL_FALSE);
    for (const GLuint shader : {fitting, cut}) {
        GLint length = 0;
        glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &length);
        // Both report 400000, because GL counts the terminating zero and the long file was cut to
        // the same 399999 bytes.
        EXPECT_EQ(length, SHADER_SOURCE_LIMIT) << "399999 bytes and the terminating zero";
    }
    // Only the cut source fails, so the output holds just its compile message and log, with no
    // link report.
    EXPECT_EQ(output, "Shader '" + tooLongPath + "' failed compilation.\n" + shaderLog(cut) + "\n");
}

TEST_F(ShaderFiles, VerboseBuildsPrintEachCompileAndTheLink)
{
    stage("loud.vert", VERTEX);
    stage("loud.frag", fragment("loud"));
    // SHADER_VERBOSE is a global switch, so it is reset right after the build to keep other tests'
    // output quiet.
    SHADER_VERBOSE = true;
    std::string output;
    const auto shader = build<Shader>(output, "loud", "");
    SHADER_VERBOSE = false;

    const std::map<GLenum, Stage> stages = attachedStages(shader->program());
    // The link line contains the object's address through %p, so it is formatted the same way here
    // rather than written as a literal.
    char linkLine[128];
    std::snprintf(linkLine, sizeof linkLine, "Shader #%d linked   (Shader* this = %p)\n",
                  static_cast<int>(shader->program()), static_cast<void*>(shader.get()));
    // Vertex compile, then fragment compile, then the link line.
    EXPECT_EQ(output, "Shader #" + std::to_string(stages.at(GL_VERTEX_SHADER).id) +
                          " compiled (filename = \"../shading/shaders/loud.vert\")\n"
                          "Shader #" + std::to_string(stages.at(GL_FRAGMENT_SHADER).id) +
                          " compiled (filename = \"../shading/shaders/loud.frag\")\n" + linkLine);
}

} // namespace
