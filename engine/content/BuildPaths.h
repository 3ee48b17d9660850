#pragma once
// Where this build's folder and the source tree's content are, fixed when the build is configured:
// for the tests and tools alone (the game finds its files through ShareDir).
// The paths are compiled into one generated file of the build folder alone, so that no other compile
// depends on where the source tree sits and a clone at another path finds every other compile in the
// compiler cache.
namespace gm::build {

// The content/ folder of the source tree the build was made from.
const char* SourceContent();
// The build folder (its programs are under app/, tests/, bench/).
const char* BinaryDir();

} // namespace gm::build
