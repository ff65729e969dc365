#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// Members of a JSON body that hold a credential by what stands beside them,
// not by their own names:
//   - GraphQL variables bound to a credential's argument: in
//     {"query": "mutation ($old: String!) { changePassword(oldPassword:
//     $old) }", "variables": {"old": "..."}} the member "old" of
//     "variables";
//   - the payload of a secret store's write API, whatever the secret's
//     name: which API it is, the request's URL and headers tell (a table
//     in JsonNeighbours.cpp, each entry with its store).
namespace JsonNeighbours {

// The request a body is sent with.
struct Request {
  QStringView url;
  QStringView headers;
};

class Secrets {
 public:
  Secrets() = default;
  Secrets(QStringView json, Request request);

  // True when the member `path.last()` of the object that `path` leads to
  // (member names from the top; a list adds none) holds a secret.
  bool Holds(const QStringList& path) const;

  bool IsEmpty() const { return mVariables.isEmpty() && mPayload.empty(); }

 private:
  QSet<QString> mVariables;
  // Paths of the store's payload, "*" standing for any one name.
  std::vector<QStringList> mPayload;
};

}  // namespace JsonNeighbours
