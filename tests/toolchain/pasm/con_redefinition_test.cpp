// A CON name defined twice, as the reference compiler takes it: its first
// reading of CON gives each item its value from the items before it alone
// (another object's constant is not known yet); two such definitions of a
// name are refused, as is one made at its turn before any other, and a name
// defined again later with the same value is accepted. Each case was
// checked against the reference compiler.

#include <gtest/gtest.h>

#include <string>

#include "toolchain/pasm/pasm.h"

namespace owlet::pasm {
namespace {

// c#K and d#K are 3.
Program WithChildren(const std::string& con) {
  AssembleOptions options;
  options.objects = [](std::string_view, std::string_view, front::Value& v, std::string&) {
    v = {3, false};
    return true;
  };
  return Assemble("CON\n" + con + "PUB main\n", options);
}

TEST(ConRedefinition, AcceptedOnlyWhereTheReferenceCompilerAcceptsIt) {
  struct Case {
    const char* con;
    bool accepted;
  };
  const Case cases[] = {
      {"  J = 1\n  J = 1\n", false},
      {"  A = 1, A = 1\n", false},
      {"  J = c#K\n  J = d#K\n", true},
      {"  J = c#K\n  J = 3\n", true},
      {"  J = c#K\n  J = c#K + 1\n", false},
      {"  J = 3\n  J = c#K\n", false},
      {"  J = L\n  J = c#K\n  L = 3\n", true},
      {"  J = L\n  J = 3\n  L = 3\n", true},
      {"  J = L\n  J = L\n  L = 3\n", true},
      {"  J = L\n  J = 4\n  L = 3\n", false},
      {"  #c#K, A, B\n  #3, A\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.con);
    const Program program = WithChildren(c.con);
    EXPECT_EQ(program.ok(), c.accepted) << FormatErrors(program, "t");
    if (!c.accepted) {
      EXPECT_NE(FormatErrors(program, "t").find("duplicate symbol"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace owlet::pasm
