// The bytes of a settings file saved from the default settings: the nineteen keys of [LX4].
#pragma once

#include <string>

namespace lx40::test {

inline const std::string kNineteenLines =
    "[LX4]\r\nbd=5\r\npr=3\r\ntm=13\r\nkr=13\r\nle=0\r\nlh=0\r\n"
    "fe=0\r\ntp=0\r\nbt=0\r\nhk=114\r\nor=0\r\nht=ERROR\r\n"
    "nev=M\xE9rleg\r\nau=1\r\nve=1\r\ncomment=\r\nport=COM1\r\n"
    "nm=0\r\n";

} // namespace lx40::test
