#include "tools/preview/MarkdownPage.h"

#include "tools/preview/ParseCut.h"
#include "tools/preview/TextDelta.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace MarkdownPage {

namespace {

// The fragment as the one member "html" of a compact JSON object, which a
// script reads back exactly whatever the fragment holds.
QString FragmentJSON(const QString& fragment) {
  const QJsonObject wrapper{{QStringLiteral("html"), fragment}};
  return QString::fromUtf8(QJsonDocument(wrapper).toJson(QJsonDocument::Compact));
}

// The viewer's own style element, which holds the dark rules while the
// application's appearance is dark.
const QLatin1String kAppearanceId("mossglint-appearance");

// Gives each image in the div d that the page's policy would refuse an
// empty data address (see LiveUpdateScript).
const QLatin1String kRefusedImages(
    "var m=d.getElementsByTagName('img');"
    "for(var i=0;i<m.length;i++){var e=m[i],s=e.getAttribute('src'),p;"
    "if(s===null||s.trim()===''||e.hasAttribute('srcset'))continue;"
    "try{p=new URL(s,document.baseURI).protocol}catch(x){continue}"
    "if(p!=='https:'&&p!=='data:')e.setAttribute('src','data:,')}");

}  // namespace

QString Stylesheet() {
  return QStringLiteral(
             "body{font:14px/1.55 -apple-system,BlinkMacSystemFont,Segoe UI,Roboto,sans-serif;margin:16px "
             "20px;color:#1d1d1f;background:#fff}"
             "h1,h2{border-bottom:1px solid #d8d8dc;padding-bottom:.3em}h1,h2,h3,h4{line-height:1.25;margin:1.2em 0 "
             ".5em}"
             "code{font:12.5px/1.4 Menlo,Consolas,monospace;background:rgba(127,127,127,.18);padding:.15em "
             ".35em;border-radius:5px}"
             "pre{background:rgba(127,127,127,.14);padding:12px 14px;border-radius:8px;overflow:auto}"
             "pre code{background:none;padding:0}blockquote{margin:1em 0;padding:0 1em;color:#6b6b70;border-left:4px "
             "solid #c8c8cc}"
             "a{color:#0a66d8}img{max-width:100%}hr{border:0;border-top:1px solid #d8d8dc}"
             "table{border-collapse:collapse}td,th{border:1px solid #c8c8cc;padding:5px 10px}"
             "@media (prefers-color-scheme:dark){") +
         DarkRules() + QStringLiteral("}");
}

QString DarkRules() {
  return QStringLiteral(
      "body{color:#e6e6e8;background:#1e1e20}h1,h2,hr{border-color:#48484c}"
      "blockquote{color:#a0a0a8;border-color:#58585c}a{color:#6cb2ff}td,th{border-color:#58585c}");
}

QString PageHTML(const QString& fragment) {
  return QStringLiteral(
             "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
             "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src https: data:; "
             "style-src 'unsafe-inline'\">"
             "<meta name=\"color-scheme\" content=\"light dark\"><style>") +
         Stylesheet() + QStringLiteral("</style></head><body><div id=\"c\">") + fragment +
         QStringLiteral("</div></body></html>");
}

QString ViewerPageHTML(const QString& fragment, bool dark) {
  QString page = PageHTML(fragment);
  page.insert(page.indexOf(QLatin1String("</head>")), QStringLiteral("<style id=\"") + kAppearanceId +
                                                          QStringLiteral("\">") + (dark ? DarkRules() : QString()) +
                                                          QStringLiteral("</style>"));
  return page;
}

QString AppearanceScript(bool dark) {
  const QJsonObject wrapper{{QStringLiteral("css"), dark ? DarkRules() : QString()}};
  return QStringLiteral("(function(){var s=document.getElementById('") + kAppearanceId +
         QStringLiteral("');if(s)s.textContent=(") +
         QString::fromUtf8(QJsonDocument(wrapper).toJson(QJsonDocument::Compact)) + QStringLiteral(").css;})();");
}

QString UpdateScript(const QString& fragment) {
  return QStringLiteral("document.getElementById('c').innerHTML = (") + FragmentJSON(fragment) +
         QStringLiteral(").html;");
}

namespace {

// The live update of the fragment that `source`, a run of statements, puts
// in the variable html; they may also end the script. The page then keeps
// the fragment under `serial` for a later edit.
QString LiveUpdate(const QString& source, quint64 serial, const QString& cut = QString()) {
  // The fragment is parsed into a div outside the page, as the container's
  // innerHTML would parse it. Images there load nothing, and those moved
  // into the page start loading only after the script ends, so addresses
  // changed in the same script are the only ones asked for. An empty
  // address asks for nothing and stays; an image with a srcset is left
  // alone, since which address it would load is the engine's choice.
  //
  // Typing changes a document in one place, while laying out a long page
  // afresh takes the engine seconds. So the page keeps every node that
  // equals its new counterpart and replaces only the nodes between the first
  // and the last difference. Both are found by one walk each through the old
  // and the new nodes side by side, from the front, then from the back.
  // Where the differences lie inside one element that stays the same, with
  // the same attributes, only its children change: raw HTML that opens
  // elements it never closes nests the rest of a document inside them, and
  // a change deep in such a page then replaces a few nodes, not the nest.
  // The walk lets the engine compare a child whole, except a parent's last
  // child, which it goes into: that is where such a nest goes on, and
  // comparing the nest whole at every level would walk it once per level.
  // The page ends up holding exactly what a full swap gives.
  return QStringLiteral("(function(){") + source + cut +
         QStringLiteral(
             // Parsing into a document of its own, which shows nothing,
             // loads nothing and runs nothing, builds the nodes a good deal
             // faster than a div of the page would. It parses the same way:
             // both are in no-quirks mode and the preview's page runs no
             // scripts, so neither takes noscript for plain text.
             "var c=document.getElementById('c'),d=document.implementation.createHTMLDocument('').createElement('div');"
             "d.innerHTML=html;") +
         kRefusedImages +
         QStringLiteral(
             // Whether two nodes are the same apart from their children; a
             // template's content is not among its children, so it never is.
             "function same(x,y){var t=x.nodeType;if(t!==y.nodeType)return false;"
             "if(t===3||t===8)return x.nodeValue===y.nodeValue;"
             "if(t!==1||x.namespaceURI!==y.namespaceURI||x.nodeName!==y.nodeName||x.localName==='template')return "
             "false;"
             // Reading attributes by name: the attribute list object costs
             // the engine far more to make for each element.
             "var h=x.hasAttributes();if(h!==y.hasAttributes())return false;if(!h)return true;"
             "var p=x.getAttributeNames(),q=y.getAttributeNames();if(p.length!==q.length)return false;"
             "for(var i=0;i<p.length;i++)if(x.getAttribute(p[i])!==y.getAttribute(p[i]))return false;return true}"
             // Whether a node is or holds a template: comparing nodes
             // leaves a template's content out, so two that compare equal
             // may still differ there, and the page must hold the new one.
             "var T=/<template/i.test(html)||c.getElementsByTagName('template').length>0;"
             "function holds(u){return "
             "T&&u.nodeType===1&&(u.localName==='template'||u.getElementsByTagName('template').length>0)}"
             // Each node the walk steps through needs an object in this
             // script world, and a deep nest has tens of thousands of
             // children along the path to a change. So the page keeps, for
             // each level of the last path, the element there and the list
             // of its children; the next walk, typing in the same place,
             // makes objects for the new nodes only. A list is used only
             // for the same element, and all are dropped when anything but
             // this script changed which children an element of the
             // container has.
             "var S=window.mossglintKept;if(!S||S.c!==c){S=window.mossglintKept={c:c,K:[],dirty:false};"
             "S.o=new MutationObserver(function(){S.dirty=true});S.o.observe(c,{childList:true,subtree:true})}"
             "if(S.o.takeRecords().length||S.dirty)S.K=[];var K=S.K;"
             "function kids(x,l){var k=K[l];if(k&&k.n===x)return k.a;K.length=l;"
             "var a=[];for(var u=x.firstChild;u;u=u.nextSibling)a.push(u);K[l]={n:x,a:a};return a}"
             // Walks the children of x and y side by side from the front,
             // x being at level l of the container: at the first difference
             // it leaves the path of child indices down to it in h
             // (innermost first) and answers false.
             "function front(x,y,l,h){var A=kids(x,l),m=A.length,v=y.firstChild,i=0;"
             "for(;i<m&&v;i++){var u=A[i];"
             "if(!(i+1<m&&v.nextSibling&&u.isEqualNode(v)&&!holds(u))&&(!same(u,v)||!front(u,v,l+1,h))){h.push(i);"
             "return false}"
             "v=v.nextSibling}"
             "if(i<m||v){h.push(i);return false}return true}"
             // The same from the back. Here too the last child is gone
             // into, not compared whole: it is the first one met, and
             // comparing a nest whole at each level on the way down would
             // compare it once per level.
             "function back(x,y,h){var u=x.lastChild,v=y.lastChild,i=0;"
             "while(u&&v){if(!(u.nextSibling&&v.nextSibling&&u.isEqualNode(v)&&!holds(u))&&(!same(u,v)||!back(u,v,h))){"
             "h.push(i);return false}"
             "u=u.previousSibling;v=v.previousSibling;i++}"
             "if(u||v){h.push(i);return false}return true}"
             "var F=[],G=[];if(!front(c,d,0,F)){back(c,d,G);F.reverse();G.reverse();"
             "var P=c,N=d;for(var l=0;;l++){"
             "var o=P.childNodes,n=N.childNodes,lo=o.length,ln=n.length,a=F[l],b=Math.min(G[l],lo-a,ln-a);"
             "if(l+1<F.length&&l+1<G.length&&b===G[l]&&lo-a-b===1&&ln-a-b===1){P=o[a];N=n[a];continue}"
             "var r=document.createRange();r.setStart(P,a);r.setEnd(P,lo-b);r.deleteContents();"
             "var f=document.createDocumentFragment(),k=ln-b-a;"
             "while(k-->0)f.appendChild(n[a]);r.insertNode(f);"
             // Only P's children changed: the lists above it still hold,
             // and P's own is taken anew from the page.
             "K.length=l;kids(P,l);break}}"
             // The changes this script made are known; only those made
             // after it drop the lists.
             "S.o.takeRecords();S.dirty=false;"
             "window.mossglintSource={serial:") +
         QString::number(serial) + QStringLiteral(",html:html};return c.childNodes.length;})();");
}

}  // namespace

QString LiveUpdateScript(const QString& fragment, quint64 serial) {
  return LiveUpdate(QStringLiteral("var html=(") + FragmentJSON(fragment) + QStringLiteral(").html;"), serial);
}

// The most characters after a cut that the page parses from it.
constexpr qsizetype kCutRest = 64 * 1024;

// The page's attempt to parse only the rest of the new fragment from the
// cut, which `kept` and `html` share up to there (see ParseCut). It makes
// the update and ends the script when the page holds what it should;
// otherwise it leaves the page alone and the script goes on with the
// update of the whole fragment.
QString CutUpdate(const ParseCut::Cut& cut, quint64 serial) {
  QJsonArray open;
  for (qsizetype j = 0; j < cut.Open.size(); ++j) open.append(QJsonArray{cut.Open[j], cut.Marked.value(j)});
  const QJsonObject wrapper{{QStringLiteral("r"), cut.Replay}, {QStringLiteral("o"), open}};
  return QStringLiteral(
             "if((function(){var c=document.getElementById('c');if(!c)return false;"
             "var X=(") +
         QString::fromUtf8(QJsonDocument(wrapper).toJson(QJsonDocument::Compact)) +
         QStringLiteral("),O=X.o,L=O.length,at=") + QString::number(cut.Position) + QStringLiteral(",lo=") +
         QLatin1String(cut.Leftover ? "1" : "0") +
         QStringLiteral(
             ",doc=document.implementation.createHTMLDocument(''),H='http://www.w3.org/1999/xhtml';"
             // Each replay parses the start tags that open the state at the
             // cut again, then the rest.
             "function parse(rest){var d=doc.createElement('div');d.innerHTML=X.r+rest;") +
         kRefusedImages +
         QStringLiteral(
             "return d}"
             // The replayed elements, each the first child of the one
             // before, where they were opened: an element the rest moved
             // elsewhere leaves its place to another node.
             "function path(d){var p=[d];for(var j=0;j<L;j++){var x=p[j].firstChild;"
             "if(!x||x.nodeType!==1||x.namespaceURI!==H||x.localName!==O[j][0]||(O[j][1]&&!x.hasAttribute('mossglint-"
             "cut')))return null;"
             "p.push(x)}"
             "if(lo){var y=p[L].firstChild;if(!y||y.nodeType!==1||y.localName!=='mossglint-cut')return null}return p}"
             // How many children come before the nodes of the rest at level j.
             "function head(j){return j<L||lo?1:0}"
             "var o=parse(kept.html.slice(at)),n=parse(html.slice(at)),po=path(o),pn=path(n);if(!po||!pn)return false;"
             // The page's open elements, from the old replay's counts; each
             // must be the element opened there, and the nodes after it
             // must be what the old fragment's rest makes.
             "var P=[c],T=[];for(var j=0;j<=L;j++){var e=P[j],t=po[j].childNodes.length-head(j),m=e.childNodes.length;"
             "if(t<0||m<t+(j<L?1:0))return false;T.push(t);"
             "var u=e.lastChild,v=po[j].lastChild;for(var k=0;k<t;k++){if(!u.isEqualNode(v))return false;"
             "u=u.previousSibling;v=v.previousSibling}"
             "if(j<L){var x=e.childNodes[m-t-1];"
             "if(x.nodeType!==1||x.namespaceURI!==H||x.localName!==O[j][0])return false;P.push(x)}}"
             // Template contents are not compared above; only swaps of the
             // whole fragment handle them.
             "if(/<template/i.test(kept.html.slice(at))||/<template/i.test(html.slice(at)))return false;"
             "for(var j=0;j<=L;j++){var e=P[j],m=e.childNodes.length;"
             "if(T[j]){var r=document.createRange();r.setStart(e,m-T[j]);r.setEnd(e,m);r.deleteContents()}"
             "var f=document.createDocumentFragment(),s=pn[j],h=head(j);"
             "while(s.childNodes.length>h)f.appendChild(s.childNodes[h]);e.appendChild(f)}"
             "var S=window.mossglintKept;if(S){S.K=[];S.o.takeRecords();S.dirty=false}"
             "return true})()){window.mossglintCuts=(window.mossglintCuts||0)+1;window.mossglintSource={serial:") +
         QString::number(serial) + QStringLiteral(",html:html};return document.getElementById('c').childNodes.length}");
}

std::optional<ParseCut::Cut> EditCut(const QString& shown, const QString& fragment) {
  // Parsing only the rest from a point before the change spares the page
  // most of the parse of a long fragment, and the walk through its nodes.
  // But every node after the point is replaced, which in a deep page lays
  // out again all that follows: so only for a change near the end, where
  // the walk from the back keeps little anyway.
  const qsizetype front = TextDelta::Between(shown, fragment).Front;
  if (fragment.size() - front > kCutRest || shown.size() - front > kCutRest) return std::nullopt;
  return ParseCut::Last(fragment, front, fragment.size() - kCutRest);
}

QString LiveEditScript(quint64 base, const QString& shown, const QString& fragment, quint64 serial,
                       const std::optional<ParseCut::Cut>& cut) {
  // A long document travels as a long script, which the engine takes a
  // good while to receive and read before it runs; a keystroke changes a
  // few characters of it. So only the changed run travels, and the page
  // makes the fragment from the one it kept. It refuses, and answers -1,
  // unless it holds exactly the fragment the edit was made from: a page
  // loaded again keeps none.
  const TextDelta delta = TextDelta::Between(shown, fragment);
  return LiveUpdate(QStringLiteral("var kept=window.mossglintSource;if(!kept||kept.serial!==") + QString::number(base) +
                        QStringLiteral("||kept.html.length!==") + QString::number(shown.size()) +
                        QStringLiteral(")return -1;var html=kept.html.slice(0,") + QString::number(delta.Front) +
                        QStringLiteral(")+(") + FragmentJSON(delta.Middle) + QStringLiteral(").html+kept.html.slice(") +
                        QString::number(shown.size() - delta.End) + QStringLiteral(");"),
                    serial, cut ? CutUpdate(*cut, serial) : QString());
}

QString LoadedPageScript() {
  return QStringLiteral("(function(){var d=document.getElementById('c');if(!d)return -1;") + kRefusedImages +
         QStringLiteral("return d.childNodes.length;})();");
}

QString PatchScript(qsizetype pageNodes, qsizetype first, qsizetype removed, qsizetype inserted, const QString& html) {
  // The page is left alone, and the answer is false, when it does not hold
  // the nodes the view expects, or when the new blocks parse into other
  // nodes than it expects: the view then swaps the whole fragment.
  const auto number = [](qsizetype n) { return QString::number(n); };
  return QStringLiteral("(function(){var c=document.getElementById('c');if(!c||c.childNodes.length!==") +
         number(pageNodes) + QStringLiteral(")return false;var d=document.createElement('div');d.innerHTML=(") +
         FragmentJSON(html) + QStringLiteral(").html;") + kRefusedImages + QStringLiteral("if(d.childNodes.length!==") +
         number(inserted) + QStringLiteral(")return false;var r=document.createRange();r.setStart(c,") + number(first) +
         QStringLiteral(");r.setEnd(c,") + number(first + removed) +
         QStringLiteral(
             ");r.deleteContents();var f=document.createDocumentFragment();"
             "while(d.firstChild)f.appendChild(d.firstChild);r.insertNode(f);return true;})();");
}

}  // namespace MarkdownPage
