// The fun tools' engines side by side with the programs a developer would
// otherwise reach for, in one run:
//  - 1,000 generations of the Gosper glider gun on the 184 x 154 grid, each
//    with its repaint into the canvas picture, beside bgolly on the same
//    bounded grid (goal: a generation and its repaint within one frame);
//  - a 12-megapixel JPEG read and turned into 120 columns of characters,
//    beside jp2a --width=120 (goal: no slower);
//  - a full render of 736 x 618 at 2,000 iterations (6-pixel preview, then
//    the 2-pixel and the full pass), beside the same escape-time loop in
//    NumPy (goal: faster, the preview within one frame).
// The other programs run as processes on the same input; their wall time
// includes their start-up.

#include "bench/support/ChildProcess.h"
#include "tools/fun/AsciiArtRenderer.h"
#include "tools/fun/FractalMath.h"
#include "tools/fun/FractalRenderer.h"
#include "tools/fun/LifeFrame.h"
#include "tools/fun/LifeGrid.h"
#include "tools/fun/LifePatterns.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

// The peers run with their output and their messages to /dev/null.
const ChildProcess::Options kQuiet = ChildProcess::Quiet();

QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

QString WriteText(const QString& name, const QByteArray& text) {
  const QString path = Folder().filePath(name);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(text);
  return path;
}

void Compare(benchmark::State& state, double ours, const char* name, double theirs, const char* missing) {
  state.counters["mossglint_ms"] = ours;
  if (theirs < 0) {
    state.SetLabel(missing);
    return;
  }
  state.counters[std::string(name) + "_ms"] = theirs;
  state.counters[std::string("time_vs_") + name] = ours / theirs;
}

// --- Game of Life -----------------------------------------------------------

void BM_LifeGliderGun1000(benchmark::State& state) {
  const QString gun = LifePatterns::Text("Gosper glider gun");
  double ours = 0;
  double worst = 0;
  QImage frame;
  for (auto _ : state) {
    LifeGrid grid;
    grid.Resize(184, 154);
    LifePatterns::Place(grid, gun);
    QElapsedTimer total;
    total.start();
    for (int generation = 0; generation < 1000; ++generation) {
      QElapsedTimer one;
      one.start();
      grid.Step();
      LifeFrame::Render(frame, QSize(736, 618), grid, 4, LifeFrame::ForAppearance(false));
      worst = std::max(worst, one.nsecsElapsed() / 1e6);
    }
    const double ms = total.nsecsElapsed() / 1e6;
    state.SetIterationTime(ms / 1000.0);
    ours += ms;
    benchmark::DoNotOptimize(frame.constBits());
  }
  ours /= double(state.iterations());
  state.counters["worst_generation_ms"] = worst;
  state.counters["within_a_frame"] = worst <= kFrameMs ? 1 : 0;

  // The same pattern as plain text cells on a bounded 184 x 154 plane.
  QByteArray cells = "!Name: Gosper glider gun\n";
  for (const QString& row : gun.split('/')) cells += row.toLatin1() + '\n';
  const std::string path = WriteText("gun.cells", cells).toStdString();
  const double golly = ChildProcess::WallMs(
      {"bgolly", "-m", "1000", "-i", "1", "-q", "-q", "--render", "-r", "B3/S23:P184,154", path}, kQuiet);
  Compare(state, ours, "bgolly", golly, "bgolly is not installed (make bench installs golly)");
}
BENCHMARK(BM_LifeGliderGun1000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// --- ASCII Art --------------------------------------------------------------

QString TwelveMegapixelJpeg() {
  static const QString path = [] {
    QImage picture(4000, 3000, QImage::Format_RGB32);
    QPainter g(&picture);
    QLinearGradient sky(0, 0, 4000, 3000);
    sky.setColorAt(0, QColor(10, 30, 80));
    sky.setColorAt(1, QColor(250, 200, 120));
    g.fillRect(picture.rect(), sky);
    g.setPen(Qt::NoPen);
    for (int i = 0; i < 200; ++i) {
      g.setBrush(QColor((i * 37) % 256, (i * 91) % 256, (i * 53) % 256));
      g.drawEllipse((i * 397) % 3800, (i * 211) % 2800, 40 + i * 3 % 400, 40 + i * 7 % 300);
    }
    g.end();
    const QString file = Folder().filePath("photo.jpg");
    picture.save(file, "JPEG", 90);
    return file;
  }();
  return path;
}

void BM_AsciiArtJpeg120(benchmark::State& state) {
  const QString path = TwelveMegapixelJpeg();
  double ours = 0;
  double decode = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    const AsciiArt::Picture picture = AsciiArt::ReadPicture(path);
    decode += timer.nsecsElapsed() / 1e6;
    const AsciiArt::Result art = AsciiArt::Render(picture.image, {.columns = 120, .sourceSize = picture.size});
    benchmark::DoNotOptimize(art.text.constData());
    const double ms = timer.nsecsElapsed() / 1e6;
    state.SetIterationTime(ms / 1000.0);
    ours += ms;
  }
  ours /= double(state.iterations());
  state.counters["decode_ms"] = decode / double(state.iterations());
  const double jp2a = ChildProcess::WallMs({"jp2a", "--width=120", path.toStdString()}, kQuiet);
  Compare(state, ours, "jp2a", jp2a, "jp2a is not installed (make bench installs it)");
}
BENCHMARK(BM_AsciiArtJpeg120)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// --- Fractal Explorer -------------------------------------------------------

const char kNumpyLoop[] = R"(import numpy as np
W, H, N = 736, 618, 2000
scale = 3.5 / W
x = -0.5 + (np.arange(W) - W / 2) * scale
y = (np.arange(H) - H / 2) * scale
c = x[None, :] + 1j * y[:, None]
z = np.zeros_like(c)
n = np.full(c.shape, N, dtype=np.int64)
alive = np.ones(c.shape, dtype=bool)
for i in range(N):
    z[alive] = z[alive] * z[alive] + c[alive]
    escaped = alive & (z.real * z.real + z.imag * z.imag > 256)
    n[escaped] = i + 1
    alive &= ~escaped
print(int(n.sum()))
)";

void BM_FractalTwoPass2000(benchmark::State& state) {
  double ours = 0;
  double preview = 0;
  for (auto _ : state) {
    FractalRenderer r;
    r.palette = Fractal::BuildPalette(0);
    r.EnsurePicture(736, 618);
    r.ResetView(736);
    r.iterations = 2000;
    QElapsedTimer timer;
    timer.start();
    r.RenderPreview();
    preview += timer.nsecsElapsed() / 1e6;
    r.RenderRows(0, 617, 2);
    r.RenderRows(0, 617, 1);
    const double ms = timer.nsecsElapsed() / 1e6;
    state.SetIterationTime(ms / 1000.0);
    ours += ms;
    benchmark::DoNotOptimize(r.Picture().constBits());
  }
  ours /= double(state.iterations());
  preview /= double(state.iterations());
  state.counters["preview_ms"] = preview;
  state.counters["preview_within_a_frame"] = preview <= kFrameMs ? 1 : 0;
  const std::string script = WriteText("escape.py", kNumpyLoop).toStdString();
  const double numpy = ChildProcess::WallMs({"/usr/bin/python3", script}, kQuiet);
  Compare(state, ours, "numpy", numpy, "NumPy is not installed (make bench installs python3-numpy)");
}
BENCHMARK(BM_FractalTwoPass2000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Pictures are painted and decoded in memory: no window, no platform.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
