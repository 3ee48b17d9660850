// A sprite named in content must have a source: a vector icon or a picture under the content root.
#include <gtest/gtest.h>


#include "engine/content/Resources.h"
#include "engine/ui/Sprite.h"
#include "support/TempContent.h"

namespace gm::test {
namespace {

TEST(SpriteFieldTest, ANameWithoutAnIconOrPictureIsAContentError) {
    TempContent content;
    content.Write("icons/UI/Coin.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    content.Write("sprites/UI/Photo.png", "png");
    Fields f = Fields::Lister();
    for (const char* name : {"UI/Coin", "UI/Photo"}) {
        Sprite s;
        std::string error;
        EXPECT_TRUE(FieldCodec<Sprite>::Read(Json(name), s, f, error)) << error;
        EXPECT_EQ(s.name, name);
    }
    for (const char* name : {"UI/Nope", "../icons/UI/Coin", ""}) {
        Sprite s;
        std::string error;
        EXPECT_FALSE(FieldCodec<Sprite>::Read(Json(name), s, f, error)) << name;
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    Sprite s;
    FieldCodec<Sprite>::Read(Json("UI/Nope"), s, f, error);
    EXPECT_NE(error.find("no icon \"UI/Nope\""), std::string::npos) << error;
}

} // namespace
} // namespace gm::test
