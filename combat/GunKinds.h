#pragma once
// The gun kinds. They differ only by their template data; each is its own type so a template names
// the kind it carries.
#include "combat/Gun.h"

namespace gunman {

class Pistols : public Gun {};
class Aka : public Gun {};
class Aka47 : public Gun {};
class Sniper : public Gun {};
class Gattling : public Gun {
public:
    Gattling() { fireRate = 0.1f; }
};
class Shotgun : public Gun {};
class AG043 : public Gun {};
class Bennelli : public Gun {};
class Circle : public Gun {};
class GunKnife : public Gun {
public:
    GunKnife() { fireRate = 0.1f; }
};
class Laze : public Gun {};
class Poison : public Gun {};

} // namespace gunman
