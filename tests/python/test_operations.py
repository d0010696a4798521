"""Every operation against the toolkit's own results, byte for byte, and the
pipeline and Otsu's level against OpenCV."""

import tracemalloc

import numpy as np
import pytest

import kivo
from conftest import blobs, blobs_colour, reference, reference_otsu

SHAPES = [(1, 1), (2, 3), (3, 3), (17, 31), (64, 65), (240, 320)]


@pytest.mark.parametrize("shape", SHAPES)
@pytest.mark.parametrize("weighted", [False, True])
def test_to_grey_matches_the_toolkit(tmp_path, shape, weighted):
    colour = blobs_colour(shape, 7)
    np.testing.assert_array_equal(kivo.to_grey(colour, weighted=weighted),
                                  reference(tmp_path, "grey", colour, int(weighted)))


@pytest.mark.parametrize("shape", SHAPES)
@pytest.mark.parametrize("level", [0, 1, 39, 128, 255])
def test_threshold_matches_the_toolkit(tmp_path, shape, level):
    grey = blobs(shape, 3)
    np.testing.assert_array_equal(kivo.threshold(grey, level), reference(tmp_path, "threshold", grey, level))


@pytest.mark.parametrize("shape", SHAPES)
@pytest.mark.parametrize("size", [2, 3, 4, 5, 8, 11])
@pytest.mark.parametrize("operation", ["erode", "dilate", "open"])
def test_morphology_matches_the_toolkit(tmp_path, shape, size, operation):
    binary = kivo.threshold(blobs(shape, 11), 60)
    function = {"erode": kivo.erode, "dilate": kivo.dilate, "open": kivo.opening}[operation]
    np.testing.assert_array_equal(function(binary, size), reference(tmp_path, operation, binary, size))


@pytest.mark.parametrize("shape", SHAPES)
def test_otsu_threshold_matches_the_toolkit(tmp_path, shape):
    grey = blobs(shape, 5)
    assert kivo.otsu_threshold(grey) == reference_otsu(tmp_path, grey)


@pytest.mark.parametrize("threshold", [39, 0, 200, "otsu"])
@pytest.mark.parametrize("open_size", [0, 1, 3, 4, 7])
@pytest.mark.parametrize("weighted_grey", [False, True])
@pytest.mark.parametrize("colour", [True, False])
def test_binarize_matches_the_toolkit(tmp_path, threshold, open_size, weighted_grey, colour):
    image = blobs_colour((61, 83), 13) if colour else blobs((61, 83), 13)
    expected = reference(tmp_path, "binarize", image, threshold, open_size, int(weighted_grey))
    actual = kivo.binarize(image, threshold, open_size=open_size, weighted_grey=weighted_grey)
    np.testing.assert_array_equal(actual, expected)


@pytest.mark.parametrize("threads", [1, 2, 7, 64])
@pytest.mark.parametrize("close_size, despeckle_area", [(0, 0), (3, 0), (0, 12), (5, 40)])
@pytest.mark.parametrize("shape", [(1, 1), (7, 5), (61, 83), (240, 320)])
def test_binarize_on_threads_with_clean_ups_matches_the_four_calls(tmp_path, threads, close_size, despeckle_area,
                                                                  shape):
    image = blobs_colour(shape, 19)
    expected = reference(tmp_path, "binarize", image, "otsu", 3, 0, close_size, despeckle_area)
    actual = kivo.binarize(image, "otsu", close_size=close_size, despeckle_area=despeckle_area, threads=threads)
    np.testing.assert_array_equal(actual, expected)


@pytest.mark.parametrize("shape", SHAPES)
@pytest.mark.parametrize("operation, parameter", [("close", 2), ("close", 3), ("close", 6), ("close", 9),
                                                  ("despeckle", 0), ("despeckle", 2), ("despeckle", 5),
                                                  ("despeckle", 30), ("despeckle", 10 ** 6)])
def test_clean_ups_match_the_toolkit(tmp_path, shape, operation, parameter):
    binary = kivo.threshold(blobs(shape, 23), 90)
    function = {"close": kivo.close, "despeckle": kivo.despeckle}[operation]
    expected = reference(tmp_path, operation, binary, parameter)
    np.testing.assert_array_equal(function(binary, parameter), expected)
    in_place = binary.copy()
    assert function(in_place, parameter, out=in_place) is in_place
    np.testing.assert_array_equal(in_place, expected)


def test_defaults_are_the_command_lines(tmp_path):
    image = blobs_colour((50, 70), 17)
    np.testing.assert_array_equal(kivo.binarize(image), reference(tmp_path, "binarize", image, 39, 3, 0))
    binary = kivo.threshold(blobs((50, 70), 1))
    np.testing.assert_array_equal(binary, reference(tmp_path, "threshold", blobs((50, 70), 1), 39))
    np.testing.assert_array_equal(kivo.opening(binary), reference(tmp_path, "open", binary, 3))


class TestOpenCv:
    """The pipeline's interior against the same steps spelled in OpenCV."""

    cv2 = pytest.importorskip("cv2", reason="OpenCV-Python (python3-opencv) is not installed")

    @pytest.mark.parametrize("size", [3, 4, 5, 7])
    @pytest.mark.parametrize("level", [1, 39, 128, 255])
    @pytest.mark.parametrize("weighted", [False, True])
    def test_binarize_interior_equals_opencv(self, size, level, weighted):
        cv2 = self.cv2
        colour = blobs_colour((120, 160), 21)
        rgb = colour.astype(np.int32)
        if weighted:
            grey = (9797 * rgb[..., 0] + 19235 * rgb[..., 1] + 3736 * rgb[..., 2] + 16384) >> 15
        else:
            grey = (rgb[..., 0] + 2 * rgb[..., 1] + rgb[..., 2] + 2) >> 2
        # OpenCV sets pixels above its level, the toolkit those at or above.
        _, binary = cv2.threshold(grey.astype(np.uint8), level - 1, 255, cv2.THRESH_BINARY)
        side = 2 * ((size - 1) // 2) + 1  # an even size acts as the odd size below it
        opened = cv2.morphologyEx(binary, cv2.MORPH_OPEN, np.ones((side, side), np.uint8))
        # Within twice the radius of the border the two treat the outside differently.
        frame = side - 1
        actual = kivo.binarize(colour, level, open_size=size, weighted_grey=weighted)
        np.testing.assert_array_equal(actual[frame:-frame, frame:-frame], opened[frame:-frame, frame:-frame])

    @pytest.mark.parametrize("seed", range(8))
    def test_otsu_agrees_with_opencv(self, seed):
        cv2 = self.cv2
        grey = blobs((90, 110), seed)
        cv_level, expected = cv2.threshold(grey, 0, 255, cv2.THRESH_BINARY | cv2.THRESH_OTSU)
        level = kivo.otsu_threshold(grey)
        np.testing.assert_array_equal(kivo.threshold(grey, level), expected)
        if np.any(grey == int(cv_level)):
            assert level == int(cv_level) + 1


def numpy_allocations(action):
    """The peak of the memory allocated while action runs, NumPy's buffers
    included (tracemalloc traces them too)."""
    tracemalloc.start()
    try:
        tracemalloc.reset_peak()
        base, _ = tracemalloc.get_traced_memory()
        result = action()
        _, peak = tracemalloc.get_traced_memory()
    finally:
        tracemalloc.stop()
    return result, peak - base


class TestNoCopies:
    def test_contiguous_input_and_out_allocate_nothing(self):
        colour = blobs_colour((200, 300), 2)
        out = np.empty((200, 300), np.uint8)
        for call in (lambda: kivo.binarize(colour, out=out), lambda: kivo.to_grey(colour, out=out),
                     lambda: kivo.threshold(out, out=out), lambda: kivo.opening(out, out=out)):
            result, allocated = numpy_allocations(call)
            assert result is out
            assert allocated < out.nbytes

    def test_a_strided_input_is_copied_once_or_refused(self):
        wide = blobs_colour((200, 600), 4)
        view = wide[:, ::2]
        out = np.empty((200, 300), np.uint8)
        result, allocated = numpy_allocations(lambda: kivo.to_grey(view, out=out))
        assert view.nbytes <= allocated < 2 * view.nbytes
        np.testing.assert_array_equal(result, kivo.to_grey(np.ascontiguousarray(view)))
        with pytest.raises(ValueError, match="not C-contiguous"):
            kivo.to_grey(view, copy=False)

    def test_in_place_writes_into_the_input(self, tmp_path):
        grey = blobs((80, 90), 8)
        expected = reference(tmp_path, "threshold", grey, 50)
        address = grey.ctypes.data
        for call, arguments in ((kivo.threshold, (50,)), (kivo.erode, (3,)), (kivo.dilate, (5,)),
                                (kivo.opening, (4,)), (kivo.close, (3,)), (kivo.despeckle, (9,))):
            result = call(grey, *arguments, out=grey)
            assert result is grey and result.ctypes.data == address
            if call is kivo.threshold:
                np.testing.assert_array_equal(grey, expected)

    def test_in_place_morphology_equals_a_separate_output(self):
        binary = kivo.threshold(blobs((70, 90), 9), 70)
        for call in (kivo.erode, kivo.dilate, kivo.opening):
            separate = call(binary, 5)
            same = binary.copy()
            np.testing.assert_array_equal(call(same, 5, out=same), separate)

    def test_an_output_overlapping_the_input_elsewhere_gets_the_right_result(self):
        buffer = kivo.threshold(blobs((81, 90), 10), 70)
        expected = kivo.erode(buffer[:80], 3)
        shifted = kivo.erode(buffer[:80], 3, out=buffer[1:])
        np.testing.assert_array_equal(shifted, expected)
        assert np.shares_memory(shifted, buffer)

    def test_results_outlive_every_input(self):
        colour = blobs_colour((60, 80), 12)
        grey = kivo.to_grey(colour)
        binary = kivo.threshold(grey)
        opened = kivo.opening(binary)
        expected = opened.copy()
        del colour, grey, binary
        assert opened.flags.owndata and opened.base is None
        np.testing.assert_array_equal(opened, expected)


def test_calls_on_several_threads_give_each_its_own_bytes():
    from concurrent.futures import ThreadPoolExecutor

    images = [blobs_colour((300, 400), seed) for seed in range(4)]
    sizes = (3, 4, 5, 9)
    expected = [kivo.binarize(image, "otsu", open_size=size) for image, size in zip(images, sizes)]
    outs = [np.empty((300, 400), np.uint8) for _ in images]

    def run(index):
        for _ in range(20):
            kivo.binarize(images[index], "otsu", open_size=sizes[index], out=outs[index])
            np.testing.assert_array_equal(outs[index], expected[index])

    with ThreadPoolExecutor(4) as pool:
        list(pool.map(run, range(4)))
