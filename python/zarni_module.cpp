// zarni._zarni: the design library's calls with numpy arrays; zarni/__init__.py gives them
// scipy's argument conventions.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "zarni/zarni.h"

namespace py = pybind11;

namespace {

// The library's field names as the Python calls name them.
std::string PythonName(const std::string& field) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"taps", "numtaps"},
        {"sampleRate", "fs"},
        {"gridDensity", "grid_density"},
        {"maxIterations", "maxiter"},
        {"hilbertSign", "hilbert_sign"},
        {"figuresDb", "figures_db"},
        {"maxTrials", "max_trials"},
    };
    for (const auto& [library, python] : kNames) {
        if (field == library) {
            return python;
        }
    }
    return field;
}

// A Python callable kept for a design that runs without the interpreter's lock: copies of the
// design share it, and the last one lets it go under the lock.
class Callable {
  public:
    explicit Callable(py::object function) : function_(std::move(function)) {}
    Callable(const Callable&) = delete;
    Callable& operator=(const Callable&) = delete;
    ~Callable() {
        const py::gil_scoped_acquire gil;
        function_ = py::object();
    }

    // Its exception leaves as error_already_set, which the module raises again as it was.
    double operator()(double f) const {
        const py::gil_scoped_acquire gil;
        const py::object value = function_(f);
        const double number = PyFloat_AsDouble(value.ptr());
        if (number == -1.0 && PyErr_Occurred() != nullptr) {
            throw py::error_already_set();
        }
        return number;
    }

  private:
    py::object function_;
};

// The kinds of band value as zarni/__init__.py hands them over.
enum ValueKind : int { kConstantValue = 0, kSlopeValue = 1, kPointsValue = 2, kFunctionValue = 3 };

// (kind, a, b, frequencies, values, decibels, function): a the constant or the slope's lower
// end, b its upper end.
zarni::BandValue ValueOf(const py::tuple& t) {
    const int kind = t[0].cast<int>();
    switch (kind) {
        case kSlopeValue:
            return zarni::BandValue::Slope(t[1].cast<double>(), t[2].cast<double>());
        case kPointsValue:
            return zarni::BandValue::Points(t[3].cast<std::vector<double>>(),
                                            t[4].cast<std::vector<double>>(),
                                            t[5].cast<bool>() ? zarni::BandValue::Scale::kDecibels
                                                              : zarni::BandValue::Scale::kLinear);
        case kFunctionValue: {
            auto callable = std::make_shared<const Callable>(t[6].cast<py::object>());
            return zarni::BandValue::Function([callable](double f) { return (*callable)(f); });
        }
        default:
            break;
    }
    return t[1].cast<double>();
}

std::vector<zarni::BandValue> ValuesOf(const py::list& values) {
    std::vector<zarni::BandValue> out;
    for (const py::handle item : values) {
        out.push_back(ValueOf(item.cast<py::tuple>()));
    }
    return out;
}

std::vector<zarni::BandValue> Constants(const std::vector<double>& values) {
    return {values.begin(), values.end()};
}

zarni::FilterDesign MakeDesign(std::int32_t taps, const std::vector<double>& edges,
                               const std::vector<zarni::BandValue>& desired,
                               const std::vector<zarni::BandValue>& weight, int type, double fs,
                               std::int32_t gridDensity, std::int32_t maxIterations, int method,
                               int hilbertSign, std::int32_t threads) {
    if (edges.size() != 2 * desired.size()) {
        throw zarni::DesignError("bands", "two edges per desired value are needed");
    }
    if (weight.size() != desired.size()) {
        throw zarni::DesignError("weight", "one weight per desired value is needed");
    }
    zarni::FilterDesign design;
    design.taps = taps;
    for (std::size_t b = 0; b < desired.size(); ++b) {
        design.bands.push_back({edges[2 * b], edges[2 * b + 1], desired[b], weight[b]});
    }
    design.type = static_cast<zarni::FilterType>(type);
    design.sampleRate = fs;
    design.gridDensity = gridDensity;
    design.maxIterations = maxIterations;
    design.method = static_cast<zarni::Method>(method);
    design.hilbertSign = static_cast<zarni::HilbertSign>(hilbertSign);
    design.threads = threads;
    return design;
}

py::array_t<double> Array(const std::vector<double>& values) {
    py::array_t<double> array(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
}

py::dict BandDict(const zarni::BandReport& band) {
    py::dict d;
    d["lower"] = band.lower;
    d["upper"] = band.upper;
    d["desired"] = band.desired;
    d["weight"] = band.weight;
    d["pass_band"] = band.passBand;
    d["largest_gain_db"] = band.largestGainDb;
    d["smallest_gain_db"] = band.smallestGainDb;
    d["ripple_db"] = band.rippleDb;
    d["attenuation_db"] = band.attenuationDb;
    d["largest_deviation"] = band.largestDeviation;
    d["largest_weighted_error"] = band.largestWeightedError;
    d["worst_frequency"] = band.worstFrequency;
    return d;
}

const char* OutcomeName(zarni::Outcome outcome) {
    switch (outcome) {
        case zarni::Outcome::kLevel:
            return "level";
        case zarni::Outcome::kIterationLimit:
            return "iteration_limit";
        case zarni::Outcome::kBroken:
            return "broken";
        case zarni::Outcome::kStopped:
            return "stopped";
        case zarni::Outcome::kFailed:
            break;
    }
    return "failed";
}

py::dict ResultDict(const zarni::DesignResult& result) {
    py::dict d;
    d["taps"] = Array(result.taps);
    d["deviation"] = result.deviation;
    d["iterations"] = result.iterations;
    d["outcome"] = OutcomeName(result.outcome);
    d["text"] = result.text;
    d["method"] = result.path == zarni::Method::kRobust ? "robust" : "specified";
    d["fell_back"] = result.fellBack;
    py::list bands;
    for (const zarni::BandReport& band : result.bands) {
        bands.append(BandDict(band));
    }
    d["bands"] = bands;
    d["largest_weighted_error"] = result.largestWeightedError;
    return d;
}

py::dict EstimateDict(const zarni::LengthEstimate& estimate) {
    py::dict d;
    d["numtaps"] = estimate.taps;
    d["step"] = estimate.step;
    d["formula_length"] = estimate.formulaLength;
    d["transition"] = estimate.transition;
    d["reason"] = estimate.reason;
    return d;
}

py::dict Design(std::int32_t taps, const std::vector<double>& edges, const py::list& desired,
                const py::list& weight, int type, double fs, std::int32_t gridDensity,
                std::int32_t maxIterations, int method, int hilbertSign, bool report,
                std::int32_t threads, bool continuous) {
    zarni::FilterDesign design =
        MakeDesign(taps, edges, ValuesOf(desired), ValuesOf(weight), type, fs, gridDensity,
                   maxIterations, method, hilbertSign, threads);
    design.report = report;
    design.continuous = continuous;
    zarni::DesignResult result;
    {
        const py::gil_scoped_release release;
        result = zarni::Design(design);
    }
    return ResultDict(result);
}

py::dict EstimateLength(const std::vector<double>& edges, const std::vector<double>& desired,
                        const std::vector<double>& figures, int type, double fs) {
    const std::vector<double> weight(desired.size(), 1.0);
    const zarni::FilterDesign design =
        MakeDesign(0, edges, Constants(desired), Constants(weight), type, fs, 16, 50, 0, 0, 0);
    return EstimateDict(zarni::EstimateLength(design, figures));
}

py::dict SearchLength(const std::vector<double>& edges, const std::vector<double>& desired,
                      const std::vector<double>& weight, const std::vector<double>& figures,
                      int type, double fs, std::int32_t gridDensity, std::int32_t maxIterations,
                      int method, int hilbertSign, bool weightsFromFigures, std::int32_t longest,
                      std::int32_t maxTrials, std::int32_t threads) {
    const zarni::FilterDesign design =
        MakeDesign(0, edges, Constants(desired), Constants(weight), type, fs, gridDensity,
                   maxIterations, method, hilbertSign, threads);
    zarni::LengthSearchResult search;
    {
        const py::gil_scoped_release release;
        search = zarni::SearchLength(design, figures, weightsFromFigures, longest, maxTrials);
    }
    py::dict d;
    d["estimate"] = EstimateDict(search.estimate);
    d["met"] = search.met;
    d["numtaps"] = search.settings.taps;
    std::vector<double> weights;
    for (const zarni::Band& band : search.settings.bands) {
        weights.push_back(band.weight.constant());
    }
    d["weight"] = Array(weights);
    d["design"] = ResultDict(search.design);
    py::list trials;
    for (const zarni::LengthTrial& trial : search.trials) {
        py::dict t;
        t["numtaps"] = trial.taps;
        t["met"] = trial.met;
        t["failure"] = trial.failure;
        trials.append(t);
    }
    d["trials"] = trials;
    d["explanation"] = search.explanation;
    return d;
}

}  // namespace

PYBIND11_MODULE(_zarni, m) {
    m.doc() = "Zarni's design library; use the package zarni.";
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown) {
                std::rethrow_exception(thrown);
            }
        } catch (const zarni::DesignError& error) {
            const std::string text = PythonName(error.field()) + ": " + error.rule();
            PyErr_SetString(PyExc_ValueError, text.c_str());
        }
    });
    m.def("design", &Design);
    m.def("estimate_length", &EstimateLength);
    m.def("search_length", &SearchLength);
}
