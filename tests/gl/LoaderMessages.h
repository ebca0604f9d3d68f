// The FBX loader's failure lines and the upload's empty-model text, as a failed load prints them.
#pragma once

#include <cstddef>
#include <string>

// "ERROR <loader source> : <line> FbxImporter Initialize failed!\n"
std::string initializeFailed();
// "ERROR <loader source> : <line> FbxImporter failed to import '<path>' to the scene: <status>\n"
std::string importFailed(const std::string& path, const std::string& status);
// "ERROR <loader source> : <line> FbxLoader leaves out polygon <p> of <n> corners in '<mesh>': <reason>\n"
std::string leftOut(const std::string& mesh, int polygon, int corners, const std::string& reason);
// "ERROR <loader source> : <line> FbxLoader cannot read the meshes: they have up to <corners>
// triangle corners, more than the 8388608 one model may hold\n"
std::string tooManyCorners(std::size_t corners);
// "ERROR <model source> : <line> FbxLoader ran out of memory reading '<path>'\n"
std::string walkOutOfMemory(const std::string& path);
// "ERROR <loader source> : <line> FbxLoader leaves out the mesh '<mesh>' of node '<node>': the node's
// transform is not finite\n"
std::string transformNotFinite(const std::string& mesh, const std::string& node);

extern const char NO_VERTICES[];
